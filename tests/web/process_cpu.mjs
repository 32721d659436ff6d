// CPU time of a browser's processes from /proc, for the engines whose
// drivers don't report it: every process that descends from the browser's
// (or its driver's) pid, and the main threads of its content processes,
// where the page's script, layout and painting run. Times are the
// scheduler's (schedstat), in ms.
import { readdirSync, readFileSync } from 'node:fs';

// The content processes' names as /proc/PID/comm gives them (15 bytes).
const kContent = ['Isolated Web Co', 'Web Content', 'WebKitWebProces', 'WPEWebProcess'];

const read = (file) => {
  try {
    return readFileSync(file, 'utf8');
  } catch {
    return null; // gone meanwhile
  }
};
const cpuMs = (file) => {
  const text = read(file);
  return text ? Number(text.split(' ')[0]) / 1e6 : 0;
};

function descendants(root) {
  const children = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const stat = read(`/proc/${name}/stat`);
    if (!stat) continue;
    const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    if (!children.has(ppid)) children.set(ppid, []);
    children.get(ppid).push(Number(name));
  }
  const all = [];
  const walk = (pid) => {
    all.push(pid);
    (children.get(pid) ?? []).forEach(walk);
  };
  walk(root);
  return all;
}

// The CPU so far, in ms, of each thread: every thread of every process
// (all) and the content processes' main threads (main), keyed by thread.
export function processCpu(root) {
  const all = new Map(),
    main = new Map();
  for (const pid of descendants(root)) {
    let threads = [];
    try {
      threads = readdirSync(`/proc/${pid}/task`);
    } catch {
      /* gone meanwhile */
    }
    for (const tid of threads) all.set(tid, cpuMs(`/proc/${pid}/task/${tid}/schedstat`));
    if (kContent.includes((read(`/proc/${pid}/comm`) ?? '').trim()))
      main.set(String(pid), cpuMs(`/proc/${pid}/task/${pid}/schedstat`));
  }
  return { all, main };
}

// What the threads spent between two readings, in ms: a thread that ended
// meanwhile is left out (its last part is lost with it), one that began
// counts from nothing.
export function cpuBetween(a, b) {
  let sum = 0;
  for (const [tid, ms] of b) sum += ms - (a.get(tid) ?? 0);
  return sum;
}
