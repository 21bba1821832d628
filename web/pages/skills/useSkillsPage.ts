import { useCallback, useEffect, useRef, useState } from "react";
import { isHosted } from "../../lib/host";
import type { InstalledSkillEntry, SkillDetail } from "../../lib/types";
import { markInstalled, type HubSkill, type ShownSkill, type SkillsTab } from "./hubSkill";
import { browseHub, fetchInstalledSkills, inspectSkill, installSkill, searchHub, uninstallSkill } from "./skillCommands";
import { INITIAL_SOURCE, SEARCH_DEBOUNCE_MS, sourceCli } from "./skillSources";

/** The skills page's state and its calls; failures go to the console only. */
export function useSkillsPage() {
  const [tab, setTab] = useState<SkillsTab>("installed");
  const [installed, setInstalled] = useState<InstalledSkillEntry[]>([]);
  const [hub, setHub] = useState<HubSkill[]>([]);
  const [sourceId, setSourceId] = useState(INITIAL_SOURCE);
  const [search, setSearch] = useState("");
  const [installedLoading, setInstalledLoading] = useState(isHosted);
  const [hubLoading, setHubLoading] = useState(false);
  const [busyName, setBusyName] = useState<string | null>(null);
  const [dialogSkill, setDialogSkill] = useState<ShownSkill | null>(null);
  const [detail, setDetail] = useState<SkillDetail | null>(null);
  // Counts detail requests, so that a late answer for a closed dialog is not shown in the next one.
  const detailRequest = useRef(0);

  const cli = sourceCli(sourceId);

  const loadInstalled = useCallback(async () => {
    if (!isHosted()) return setInstalledLoading(false);
    setInstalledLoading(true);
    try {
      setInstalled(await fetchInstalledSkills());
    } catch (error) {
      console.error("加载已安装技能失败:", error);
      setInstalled([]);
    }
    setInstalledLoading(false);
  }, []);

  // Overlapping loads are not ordered: the last answer to arrive fills the list.
  const loadHub = useCallback(async () => {
    if (!isHosted()) return setHubLoading(false);
    setHubLoading(true);
    try {
      setHub(await browseHub(cli));
    } catch (error) {
      console.error("加载 Hub 技能失败:", error);
      setHub([]);
    }
    setHubLoading(false);
  }, [cli]);

  const searchHubFor = useCallback(
    async (text: string) => {
      if (!isHosted() || text.trim() === "") return loadHub();
      setHubLoading(true);
      try {
        setHub(await searchHub(cli, text));
      } catch (error) {
        console.error("搜索技能失败:", error);
        setHub([]);
      }
      setHubLoading(false);
    },
    [cli, loadHub],
  );

  useEffect(() => {
    if (tab === "installed") void loadInstalled();
  }, [tab, loadInstalled]);

  // Every change of tab, source or text on the hub tab: list at once, or search after a pause in typing.
  useEffect(() => {
    if (tab !== "hub") return;
    if (isHosted()) setHubLoading(true);
    if (search.trim() === "") {
      void loadHub();
      return;
    }
    const timer = setTimeout(() => void searchHubFor(search), SEARCH_DEBOUNCE_MS);
    return () => clearTimeout(timer);
  }, [tab, search, loadHub, searchHubFor]);

  const selectTab = (next: SkillsTab) => {
    // Coming to an empty hub lists it at once, besides the load of the effect above.
    if (next === "hub" && tab !== "hub" && hub.length === 0) void loadHub();
    setTab(next);
  };

  const refresh = () => void (tab === "installed" ? loadInstalled() : loadHub());

  // Only one name is marked; whichever call ends first clears the mark.
  const changeSkill = async (name: string, installing: boolean) => {
    if (!isHosted()) return;
    setBusyName(name);
    try {
      await (installing ? installSkill(name) : uninstallSkill(name));
      setHub((list) => markInstalled(list, name, installing));
      await loadInstalled();
    } catch (error) {
      console.error(installing ? "安装技能失败:" : "移除技能失败:", error);
    }
    setBusyName(null);
  };

  const openDetails = async (skill: ShownSkill) => {
    if (!isHosted()) return;
    const request = ++detailRequest.current;
    setDialogSkill(skill);
    setDetail(null);
    try {
      const answer = await inspectSkill(skill.name);
      if (detailRequest.current === request) setDetail(answer);
    } catch (error) {
      // The dialog keeps its spinner until it is closed.
      console.error("获取技能详情失败:", error);
    }
  };

  const closeDetails = () => {
    detailRequest.current++;
    setDialogSkill(null);
    setDetail(null);
  };

  return {
    tab,
    selectTab,
    installed,
    hub,
    sourceId,
    setSourceId,
    search,
    setSearch,
    loading: tab === "installed" ? installedLoading : hubLoading,
    refresh,
    busyName,
    install: (name: string) => void changeSkill(name, true),
    remove: (name: string) => void changeSkill(name, false),
    dialogSkill,
    detail,
    openDetails: (skill: ShownSkill) => void openDetails(skill),
    closeDetails,
  };
}
