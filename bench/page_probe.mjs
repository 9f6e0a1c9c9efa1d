// What the page benchmarks share: when the page first puts rows on its
// canvas, and how much processor time a browser's processes took.
import fs from "node:fs";

// From the next navigation on, the page notes in window.firstFrameMs when it
// first puts rows on the canvas.
export function noteFirstFrame(page) {
  return page.evaluateOnNewDocument(() => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      if (window.firstFrameMs === undefined) window.firstFrameMs = performance.now();
      return put.apply(this, args);
    };
  });
}

// Processor time of a process and all it started, in seconds.
export function treeSeconds(rootPid) {
  const parents = new Map(), times = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "latin1");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(Number(entry), Number(fields[1]));
      times.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch { /* gone meanwhile */ }
  }
  const within = (pid) => pid === rootPid || (parents.has(pid) && pid > 1 && within(parents.get(pid)));
  let ticks = 0;
  for (const [pid, time] of times) if (within(pid)) ticks += time;
  return ticks / 100;  // USER_HZ
}
