// Ending what a browser test started, by pid, and waiting until it has exited: the bridge's
// process group (the bridge and the commands it still runs), the stand-ins the testbed
// recorded under run/ (testbed/stop), anything else still running on the testbed, and a folder
// removal that says which process held it.
import { execFile } from "node:child_process";
import { readdirSync, readFileSync, readlinkSync, rmSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";

const run = promisify(execFile);
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// The fields of /proc/PID/stat after the command name: state, parent, process group, ...
function statFields(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    return stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  } catch {
    return null;
  }
}

const processIds = () => readdirSync("/proc").filter((e) => /^\d+$/.test(e)).map(Number);

function commandLine(pid) {
  try {
    return readFileSync(`/proc/${pid}/cmdline`, "utf8").split("\0").join(" ").trim();
  } catch {
    return "?";
  }
}

// Running members of a process group (ended ones that only wait to be reaped do not count).
function groupMembers(pgid) {
  return processIds().filter((pid) => {
    const fields = statFields(pid);
    return fields && fields[0] !== "Z" && Number(fields[2]) === pgid;
  });
}

const describe = (pids) => pids.map((pid) => `${pid} (${commandLine(pid)})`).join(", ");

function signalGroup(pgid, signal) {
  try {
    process.kill(-pgid, signal);
  } catch (error) {
    if (error.code !== "ESRCH") throw error;
  }
}

// Ends a child that leads a process group of its own (spawned with `detached`), then whatever
// of its group is left, and waits for all of it: SIGTERM first, SIGKILL after `ms`.
export async function endProcessGroup(child, ms = 10_000) {
  if (child.exitCode === null && child.signalCode === null) {
    const ended = new Promise((done) => child.once("exit", done));
    child.kill("SIGTERM");
    await ended;
  }
  signalGroup(child.pid, "SIGTERM");
  for (const [signal, wait] of [["SIGKILL", ms], [null, 5_000]]) {
    const deadline = Date.now() + wait;
    while (Date.now() < deadline && groupMembers(child.pid).length > 0) await pause(50);
    if (groupMembers(child.pid).length === 0) return;
    if (signal) signalGroup(child.pid, signal);
  }
  throw new Error(`the bridge's processes did not end: ${describe(groupMembers(child.pid))}`);
}

// testbed/stop for a state folder: the stand-ins under its run/, ended and waited for.
export async function stopTestbed(repo, state) {
  await run(join(repo, "testbed/stop"), [], { env: { ...process.env, ORVANE_TESTBED: state } });
}

// Running processes on a testbed other than this one: the stand-ins and the agent's children
// all carry the state folder in their environment.
function testbedProcesses(state) {
  const mark = `ORVANE_TESTBED=${state}\0`;
  return processIds().filter((pid) => {
    if (pid === process.pid || statFields(pid)?.[0] === "Z") return false;
    try {
      return readFileSync(`/proc/${pid}/environ`, "utf8").includes(mark);
    } catch {
      return false; // ended meanwhile
    }
  });
}

// Ends by pid what still runs on a testbed once its bridge and recorded stand-ins are gone, and
// waits for it: SIGTERM first, SIGKILL after `ms`.
export async function endTestbedProcesses(state, ms = 10_000) {
  for (const [signal, wait] of [["SIGTERM", ms], ["SIGKILL", 5_000]]) {
    const left = testbedProcesses(state);
    if (left.length === 0) return;
    for (const pid of left) {
      try {
        process.kill(pid, signal);
      } catch (error) {
        if (error.code !== "ESRCH") throw error;
      }
    }
    const deadline = Date.now() + wait;
    while (Date.now() < deadline && testbedProcesses(state).length > 0) await pause(50);
  }
  const left = testbedProcesses(state);
  if (left.length > 0) throw new Error(`the testbed's processes did not end: ${describe(left)}`);
}

// Processes with their working folder or an open file inside `folder`.
function holders(folder) {
  const inside = (path) => path === folder || path.startsWith(folder + "/");
  return processIds().filter((pid) => {
    try {
      if (inside(readlinkSync(`/proc/${pid}/cwd`))) return true;
      return readdirSync(`/proc/${pid}/fd`).some((fd) => {
        try {
          return inside(readlinkSync(`/proc/${pid}/fd/${fd}`));
        } catch {
          return false;
        }
      });
    } catch {
      return false;
    }
  });
}

// Removes a folder once everything that used it has ended; a failure names who still holds it.
export function removeFolder(folder) {
  try {
    rmSync(folder, { recursive: true, force: true, maxRetries: 3 });
  } catch (error) {
    const held = holders(folder);
    const by = held.length ? `held by ${describe(held)}` : "no process has it open any more";
    throw new Error(`could not remove ${folder}: ${error.message}; ${by}`, { cause: error });
  }
}
