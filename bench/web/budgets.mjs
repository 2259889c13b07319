// The web build's budgets, each beside the bare SDL2 page built in the same run:
//   transfer size  every file of the site, gzip-compressed (goal: 5 MB all in, the wasm 2 MB)
//   first frame    navigation to the first drawn frame of the level's scene, headless Chromium
//   frame cost     main-thread time of one frame of the page's loop in the steady state (median and
//                  95th percentile of 300 frames), the level standing still and the bot playing; the
//                  bare page clears and presents every frame
// Usage: node bench/web/budgets.mjs BUILD_DIR   (make bench-web)
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import { gzipSync } from "node:zlib";

import { launchPhone, serve, waitForMainScene } from "../../tests/web/browser.mjs";

const MB = 1024 * 1024;
const build = process.argv[2] || "build-web";

function files(folder) {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? files(path) : [path];
  });
}

function transferSizes(folder) {
  const sizes = { total: 0, wasm: 0, files: {} };
  for (const path of files(folder)) {
    const compressed = gzipSync(readFileSync(path), { level: 9 }).length;
    sizes.files[relative(folder, path)] = compressed;
    sizes.total += compressed;
    if (path.endsWith(".wasm")) sizes.wasm += compressed;
  }
  return sizes;
}

// The main-thread time of each frame the page's loop runs, from the loop's own hooks around the
// frame (input, logic, and the drawing calls handed to WebGL), over `count` frames; with the median
// time between two frames (the display's rate).
function frameCosts(page, count = 300) {
  return page.evaluate((frames) => new Promise((resolve) => {
    const costs = [];
    const intervals = [];
    let start = null;
    Module.preMainLoop = () => {
      const now = performance.now();
      if (start !== null) intervals.push(now - start);
      start = now;
    };
    Module.postMainLoop = () => {
      costs.push(performance.now() - start);
      if (costs.length < frames) return;
      delete Module.preMainLoop;
      delete Module.postMainLoop;
      const at = (list, share) => list.sort((x, y) => x - y)[Math.min(list.length - 1, Math.floor(list.length * share))];
      resolve({ median: at(costs, 0.5), p95: at(costs, 0.95), interval: at(intervals, 0.5) });
    };
  }), count);
}

// Navigation to the first frame of the scene, then the steady frame cost: the level standing still
// (the game skips drawing frames in which nothing changed) and, with `busyQuery`, while the bot plays
// (most frames draw).
async function measurePage(url, busyQuery = null) {
  const phone = await launchPhone();
  try {
    const { page } = phone;
    await page.goto(url);
    await waitForMainScene(page, 120_000);
    const firstFrame = await page.evaluate(() => window.pantrylab.mainSceneShownAt);
    await page.waitForTimeout(2000);  // past the scene's opening animations
    const idle = await frameCosts(page);
    let busy = null;
    if (busyQuery !== null) {
      await page.goto(url + busyQuery);
      await waitForMainScene(page, 120_000);
      busy = await frameCosts(page);
    }
    return { firstFrame, idle, busy, errors: phone.errors };
  } finally {
    await phone.close();
  }
}

const site = transferSizes(join(build, "site"));
const bare = transferSizes(join(build, "bare-site"));
const server = await serve(build);
const base = `http://127.0.0.1:${server.address().port}`;
const game = await measurePage(`${base}/site/`, "?autoplay=3");
const baseline = await measurePage(`${base}/bare-site/`);
server.close();

const row = (name, ours, theirs, unit, goal = "") =>
  console.log(`${name.padEnd(34)} ${ours.padStart(12)} ${theirs.padStart(12)}  ${unit.padEnd(3)} ${goal}`);
const mb = (bytes) => (bytes / MB).toFixed(2);
console.log(`${"web budgets".padEnd(34)} ${"game".padStart(12)} ${"bare SDL2".padStart(12)}`);
row("transfer size, gzip, all files", mb(site.total), mb(bare.total), "MB",
  `goal <= 5 MB: ${site.total <= 5 * MB ? "met" : "MISSED"}`);
row("transfer size, gzip, wasm", mb(site.wasm), mb(bare.wasm), "MB",
  `goal <= 2 MB: ${site.wasm <= 2 * MB ? "met" : "MISSED"}`);
row("navigation to first scene frame", game.firstFrame.toFixed(0), baseline.firstFrame.toFixed(0), "ms");
row("frame cost, level standing, median", game.idle.median.toFixed(2), baseline.idle.median.toFixed(2), "ms");
row("frame cost, level standing, p95", game.idle.p95.toFixed(2), baseline.idle.p95.toFixed(2), "ms");
row("frame cost, bot playing, median", game.busy.median.toFixed(2), baseline.idle.median.toFixed(2), "ms");
row("frame cost, bot playing, p95", game.busy.p95.toFixed(2), baseline.idle.p95.toFixed(2), "ms");
row("time between frames, median", game.idle.interval.toFixed(2), baseline.idle.interval.toFixed(2), "ms");
for (const [name, bytes] of Object.entries(site.files).sort((a, b) => b[1] - a[1])) {
  console.log(`  ${name.padEnd(32)} ${(bytes / 1024).toFixed(0).padStart(10)} KB gzip`);
}
if (game.errors.length > 0 || baseline.errors.length > 0) {
  console.error("page errors:", game.errors, baseline.errors);
  process.exitCode = 1;
}
