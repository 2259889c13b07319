// The web build's budgets, each beside the bare SDL2 page built in the same run:
//   transfer size  every file of the site, gzip-compressed (goal: 5 MB all in, the wasm 2 MB)
//   first frame    navigation to the first drawn frame of the level's scene, headless Chromium
//   frame cost     main-thread time of one frame in the steady state (the median over a few seconds)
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

// Navigation to the first frame of the scene, then the page's own frame timing: the work of each
// animation frame, measured inside the page around the game's frame.
async function measurePage(url) {
  const phone = await launchPhone();
  try {
    const { page } = phone;
    await page.goto(url);
    await waitForMainScene(page, 120_000);
    const firstFrame = await page.evaluate(() => window.pantrylab.mainSceneShownAt);
    const frames = await page.evaluate(() => new Promise((resolve) => {
      const costs = [];
      let last = null;
      const loop = (now) => {
        // The time between animation frames less the idle wait is not visible here; what is measured
        // is how long the main thread stays busy from the start of a frame to its next idle moment.
        const start = performance.now();
        setTimeout(() => costs.push(performance.now() - start), 0);
        if (last !== null && costs.length >= 240) {
          costs.sort((a, b) => a - b);
          resolve({ median: costs[Math.floor(costs.length / 2)], p95: costs[Math.floor(costs.length * 0.95)] });
          return;
        }
        last = now;
        requestAnimationFrame(loop);
      };
      requestAnimationFrame(loop);
    }));
    return { firstFrame, frames, errors: phone.errors };
  } finally {
    await phone.close();
  }
}

const site = transferSizes(join(build, "site"));
const bare = transferSizes(join(build, "bare-site"));
const server = await serve(build);
const base = `http://127.0.0.1:${server.address().port}`;
const game = await measurePage(`${base}/site/`);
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
row("frame cost, median", game.frames.median.toFixed(2), baseline.frames.median.toFixed(2), "ms");
row("frame cost, 95th percentile", game.frames.p95.toFixed(2), baseline.frames.p95.toFixed(2), "ms");
for (const [name, bytes] of Object.entries(site.files).sort((a, b) => b[1] - a[1])) {
  console.log(`  ${name.padEnd(32)} ${(bytes / 1024).toFixed(0).padStart(10)} KB gzip`);
}
if (game.errors.length > 0 || baseline.errors.length > 0) {
  console.error("page errors:", game.errors, baseline.errors);
  process.exitCode = 1;
}
