import type { ChannelConfig } from "../../lib/types";
import { isConfigured } from "./channelMapping";
import { PLATFORMS, type PlatformId } from "./platforms";

export type ConfiguredFlags = Record<PlatformId, boolean>;

/**
 * Asks for every platform's record, one call after another in the page's order;
 * a failed call counts as not configured.
 */
export async function readConfiguredFlags(read: (platform: PlatformId) => Promise<ChannelConfig | null>): Promise<ConfiguredFlags> {
  const flags = {} as ConfiguredFlags;
  for (const { id } of PLATFORMS) {
    try {
      flags[id] = isConfigured(id, await read(id));
    } catch {
      flags[id] = false;
    }
  }
  return flags;
}
