import { invoke } from "./ipc";
import type {
  AiConfigOverview,
  AiTestResult,
  ChannelConfig,
  ChannelTestResult,
  EnvironmentStatus,
  InstallResult,
  ProviderPreset,
  SaveProviderArgs,
  ServiceStatus,
  UpdateInfo,
} from "./types";

type NoArgs = Record<string, never>;

/** A command's arguments as the page sends them and its answer as the page reads it. */
interface Command<Args, Answer> {
  args: Args;
  answer: Answer;
}

/** A command whose answer is a message the page does not show. */
type Action<Args = NoArgs> = Command<Args, string>;

// Every command the page calls. The skills commands answer the agent's JSON text, which the
// skills page reads itself.
interface Commands {
  check_environment: Command<NoArgs, EnvironmentStatus>;
  install_wsl: Command<NoArgs, InstallResult>;
  install_ubuntu_distro: Command<NoArgs, InstallResult>;
  install_orvane: Command<NoArgs, InstallResult>;
  init_orvane_config: Command<NoArgs, InstallResult>;
  check_orvane_update: Command<NoArgs, UpdateInfo>;
  update_orvane: Command<NoArgs, InstallResult>;

  get_service_status: Command<NoArgs, ServiceStatus>;
  start_service: Action;
  stop_service: Action;
  restart_service: Action;
  get_wsl_ip: Command<NoArgs, string>;
  get_logs: Command<{ lines: number }, string[]>;
  clean_logs: Action;
  get_running_tasks: Command<NoArgs, string[]>;
  get_orvane_work_process: Command<NoArgs, string[]>;

  get_official_providers: Command<NoArgs, ProviderPreset[]>;
  get_ai_config: Command<NoArgs, AiConfigOverview>;
  test_ai_connection: Command<NoArgs, AiTestResult>;
  save_provider: Action<SaveProviderArgs>;
  delete_provider: Action<{ providerName: string }>;
  set_primary_model: Action<{ modelId: string }>;

  get_channel_config: Command<{ platform: string }, ChannelConfig | null>;
  save_channel_config: Action<{ config: ChannelConfig }>;
  test_channel_connection: Command<{ platform: string }, ChannelTestResult>;
  run_gateway_setup_command: Action<{ command: string }>;

  get_skills_list: Command<NoArgs, string>;
  browse_skills: Command<{ page: number; size: number; source: string }, string>;
  browse_mirror_skills: Command<{ page: number; size: number; search: string | null }, string>;
  search_hub_skills: Command<{ query: string; source: string; limit: number }, string>;
  inspect_skill: Command<{ name: string }, string>;
  install_skill: Action<{ name: string; source: string }>;
  uninstall_skill: Action<{ name: string }>;
}

export type CommandName = keyof Commands;
export type CommandArgs<C extends CommandName> = Commands[C]["args"];
export type CommandAnswer<C extends CommandName> = Commands[C]["answer"];

/** The argument list of `call`: nothing for a command without arguments. */
type ArgList<C extends CommandName> = CommandArgs<C> extends NoArgs ? [] : [args: CommandArgs<C>];

/** Calls a command of the host with its arguments; resolves with its answer, rejects with its error text. */
export function call<C extends CommandName>(command: C, ...args: ArgList<C>): Promise<CommandAnswer<C>> {
  return invoke<CommandAnswer<C>>(command, args[0] ?? {});
}
