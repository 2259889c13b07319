// The game's page in Debian's Chromium as a phone: it starts, plays by touch, keeps progress across
// reloads and closed tabs, plays offline after the first visit, updates cleanly and fits tall and
// wide screens.
import assert from "node:assert/strict";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { collect, gameState, serve, waitForMainScene, waitForState, withPhone } from "./browser.mjs";
import { Finger } from "./touch.mjs";

const SITE = process.env.PANTRYLAB_SITE;
if (!SITE) throw new Error("PANTRYLAB_SITE must name the built site (make test-web sets it)");
const SHOTS = process.env.PANTRYLAB_WEB_SCREENSHOTS || join(SITE, "..", "web-test-screenshots");
mkdirSync(SHOTS, { recursive: true });

let server;
let url;
before(async () => {
  server = await serve(SITE);
  url = `http://127.0.0.1:${server.address().port}/`;
});
after(() => server.close());

async function confirmWindow(page, finger) {
  const shown = await waitForState(page, (state) => state.touch && state.touch.windowButton);
  await finger.tap(shown.touch.windowButton);
  await waitForState(page, (state) => state.touch && !state.touch.windowButton);
}

// Level 1 by hand: tomato on the table, the knife on the tool cell, Cook.
async function discoverChoppedTomato(page, finger) {
  await confirmWindow(page, finger);
  let state = await waitForState(page, (s) => s.touch.inventory.tomato && s.touch.inventory.knife);
  await finger.drag(state.touch.inventory.tomato, state.touch.tableCells[0]);
  state = await waitForState(page, (s) => s.table[0] === "tomato", 10_000);
  await finger.drag(state.touch.inventory.knife, state.touch.toolCell);
  state = await waitForState(page, (s) => s.tool === "knife", 10_000);
  await finger.tap(state.touch.cookButton);
  return waitForState(page, (s) => s.knownRecipes.includes("chopped_tomato"), 20_000);
}

async function startWithServiceWorker(page, address) {
  await page.goto(address);
  await waitForMainScene(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
}

describe("the game's page on a phone", () => {
  test("reaches the level's scene, sharp at the device pixel ratio, with a picture of it", () =>
    withPhone(async ({ page, errors }) => {
      await page.goto(url);
      await waitForMainScene(page);
      const state = await gameState(page);
      assert.equal(state.scene, "MainScene");
      assert.equal(state.level, 1);
      assert.deepEqual(state.canvas, [390 * 3, 844 * 3]);
      await page.waitForTimeout(1000);
      await page.screenshot({ path: join(SHOTS, "web_main_scene.png") });
      assert.deepEqual(errors, []);
    }));

  test("touch gestures cook a recipe, and hiding then closing the tab keeps the discovery", () =>
    withPhone(async ({ page, context, errors }) => {
      await page.goto(url);
      await waitForMainScene(page);
      const cooked = await discoverChoppedTomato(page, await Finger.on(page));
      assert.equal(cooked.result, "chopped_tomato");
      assert.deepEqual(cooked.table, ["tomato", null, null, null]);
      await page.screenshot({ path: join(SHOTS, "web_new_recipe.png") });
      // The touches let the page's sound start: the music and the ambience stream from their files
      // while the device mixes half a second and more.
      const sounding = await waitForState(page, (s) => s.audio.streamingVoices === 2 && s.audio.mixedFrames > 0);
      assert.equal(sounding.audio.backend, "sdl_mixer");
      const mixed = sounding.audio.mixedFrames;
      await waitForState(page, (s) => s.audio.streamingVoices === 2 && s.audio.mixedFrames > mixed + 22050, 10_000);

      // The page turns hidden (headless Chromium keeps every tab visible, so the page is told the way
      // a phone's browser tells it when another app comes up, and its animation frames stop): the
      // game pauses and saves, the data folder is copied out, and the tab is closed.
      const syncsBefore = await page.evaluate(() => window.pantrylab.syncs);
      await page.evaluate(() => {
        Module.pauseMainLoop();
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
        document.dispatchEvent(new Event("visibilitychange"));
      });
      await page.waitForFunction((count) => window.pantrylab.syncs > count, syncsBefore, { timeout: 10_000 });
      await page.close();

      const again = await context.newPage();
      await again.goto(url);
      await waitForMainScene(again);
      assert.deepEqual((await gameState(again)).knownRecipes, ["chopped_tomato"]);
      assert.deepEqual(errors, []);
    }));

  test("the bot completes three levels and a reload starts level 4 with the cookbook kept", () =>
    withPhone(async ({ page, errors }) => {
      await page.goto(url + "?autoplay=3");
      const played = await waitForState(page, (s) => s.autoplay && s.autoplay.done, 240_000);
      assert.equal(played.autoplay.failure, "");
      assert.equal(played.autoplay.levelsCompleted, 3);
      assert.ok(played.knownRecipes.length >= 3, `recipes discovered: ${played.knownRecipes}`);

      await page.reload();
      await waitForMainScene(page);
      const state = await gameState(page);
      assert.equal(state.level, 4);
      assert.deepEqual(state.knownRecipes, played.knownRecipes);
      assert.deepEqual(errors, []);
    }));

  test("after the first visit the game starts and plays with the network off", () =>
    withPhone(async ({ page, context, errors }) => {
      await startWithServiceWorker(page, url);
      await context.setOffline(true);
      await page.reload();
      await waitForMainScene(page);
      const cooked = await discoverChoppedTomato(page, await Finger.on(page));
      assert.equal(cooked.result, "chopped_tomato");
      assert.deepEqual(errors, []);
    }));

  test("a new version of the site replaces the old one on the next visit", async () => {
    const copy = mkdtempSync(join(tmpdir(), "pantrylab-site-"));
    cpSync(SITE, copy, { recursive: true });
    const ownServer = await serve(copy);
    try {
      await withPhone(async ({ page, errors }) => {
        const address = `http://127.0.0.1:${ownServer.address().port}/`;
        await startWithServiceWorker(page, address);
        const [oldCache] = await page.evaluate(() => caches.keys());

        // A release: a changed page and the version the site build gives it.
        writeFileSync(join(copy, "index.html"), readFileSync(join(copy, "index.html"), "utf8") + "<!-- next -->\n");
        const worker = readFileSync(join(copy, "sw.js"), "utf8");
        writeFileSync(join(copy, "sw.js"), worker.replace(/const VERSION = "([^"]+)"/, 'const VERSION = "$1-next"'));

        await page.reload();
        const started = Date.now();
        let caches = [oldCache];
        while (!(caches.length === 1 && caches[0] !== oldCache) && Date.now() - started < 20_000) {
          await page.waitForTimeout(200);
          caches = await page.evaluate(() => window.caches.keys());
        }
        assert.equal(caches.length, 1, `only the new version's cache is left: ${caches}`);
        assert.notEqual(caches[0], oldCache);
        const next = await page.reload();
        assert.match(await next.text(), /<!-- next -->/);
        await waitForMainScene(page);
        assert.deepEqual(errors, []);
      });
    } finally {
      ownServer.close();
      rmSync(copy, { recursive: true, force: true });
    }
  });

  test("analytics events reach a collector through the page's fetch, a refused batch again later", async () => {
    // The first batch is refused as a busy server would; the uploader keeps it and sends it again.
    const collector = await collect((index) => (index === 0 ? 503 : 200));
    try {
      await withPhone(async ({ page, errors }) => {
        await page.goto(`${url}?analytics=${encodeURIComponent(collector.url)}`);
        await waitForMainScene(page);
        await discoverChoppedTomato(page, await Finger.on(page));
        const started = Date.now();
        while (!collector.posts.some((post) => post.status === 200) && Date.now() - started < 60_000) {
          await page.waitForTimeout(250);
        }
        const [refused, taken] = collector.posts;
        assert.equal(refused.status, 503);
        assert.ok(taken && taken.status === 200, `posts: ${collector.posts.map((post) => post.status)}`);
        const ids = (post) => JSON.parse(post.body).events.map((event) => event.id);
        const names = JSON.parse(taken.body).events.map((event) => event.event);
        assert.ok(ids(refused).length > 0);
        assert.deepEqual(ids(taken).slice(0, ids(refused).length), ids(refused));
        assert.ok(names.includes("Level_start"), `events: ${names}`);
        assert.deepEqual(errors, []);
      });
    } finally {
      collector.server.close();
    }
  });

  test("a collector elsewhere cannot be named in the page's address", () =>
    withPhone(async ({ page, errors }) => {
      const warnings = [];
      page.on("console", (message) => warnings.push(message.text()));
      await page.goto(`${url}?analytics=${encodeURIComponent("https://collector.example/events")}`);
      await waitForMainScene(page);
      assert.ok(warnings.some((text) => text.includes("ignoring the collector https://collector.example/events")),
        warnings.join("\n"));
      assert.deepEqual(errors, []);
    }));

  test("without persistent storage the page says so once and the game still plays", () =>
    withPhone(async ({ page, errors }) => {
      await page.addInitScript(() => { delete window.indexedDB; });
      await page.goto(url);
      await waitForMainScene(page);
      await page.locator("#notice").waitFor({ state: "visible" });
      assert.match(await page.locator("#notice").textContent(), /does not keep the game's data/);
      const cooked = await discoverChoppedTomato(page, await Finger.on(page));
      assert.equal(cooked.result, "chopped_tomato");
      assert.deepEqual(errors, []);
    }));
});

describe("the page's layout", () => {
  // A 9:19.5 phone and a 3:4 tablet, in CSS pixels.
  const SCREENS = [
    { name: "9x19.5", width: 390, height: 845, deviceScaleFactor: 3 },
    { name: "3x4", width: 768, height: 1024, deviceScaleFactor: 2 },
  ];
  for (const screen of SCREENS) {
    test(`a ${screen.name} screen shows every band inside the canvas`, () =>
      withPhone(async ({ page }) => {
        await page.goto(url);
        await waitForMainScene(page);
        await confirmWindow(page, await Finger.on(page));
        const state = await gameState(page);
        const [width, height] = state.canvas;
        assert.deepEqual(state.canvas, [screen.width * screen.deviceScaleFactor,
          screen.height * screen.deviceScaleFactor]);
        const points = [...state.touch.tableCells, state.touch.toolCell, state.touch.cookButton,
          ...Object.values(state.touch.inventory)];
        for (const point of points) {
          assert.ok(point, `every cell, the cook button and each item take touches: ${JSON.stringify(state.touch)}`);
          assert.ok(point[0] > 0 && point[0] < width && point[1] > 0 && point[1] < height,
            `${JSON.stringify(point)} lies on the ${width}x${height} canvas`);
        }
        await page.screenshot({ path: join(SHOTS, `web_layout_${screen.name}.png`) });
      }, screen));
  }

  test("a turned phone keeps every band inside the canvas and clear of the notch and gesture bar", () =>
    withPhone(async ({ page, errors }) => {
      await page.goto(url);
      await waitForMainScene(page);
      await confirmWindow(page, await Finger.on(page));
      // Headless Chromium has no notch: the page's probe of env(safe-area-inset-*) is given one, in
      // CSS pixels, as a phone's browser would report it in each orientation.
      const turns = [
        { name: "landscape", width: 844, height: 390, insets: { top: 0, right: 47, bottom: 21, left: 47 } },
        { name: "portrait", width: 390, height: 844, insets: { top: 47, right: 0, bottom: 34, left: 0 } },
      ];
      for (const turn of turns) {
        const { top, right, bottom, left } = turn.insets;
        await page.evaluate((padding) => {
          document.getElementById("safe-area").style.padding = padding;
        }, `${top}px ${right}px ${bottom}px ${left}px`);
        await page.setViewportSize({ width: turn.width, height: turn.height });
        const [width, height] = [turn.width * 3, turn.height * 3];
        const state = await waitForState(page, (s) => s.canvas[0] === width && s.canvas[1] === height &&
          s.touch.cookButton !== null, 10_000);
        assert.deepEqual(state.safeArea, [top * 3, right * 3, bottom * 3, left * 3]);
        await page.waitForTimeout(500);  // the layout settles on the frames after the resize
        const settled = await gameState(page);
        assert.deepEqual(settled.canvas, state.canvas);
        const points = [...settled.touch.tableCells, settled.touch.toolCell, settled.touch.cookButton,
          ...Object.values(settled.touch.inventory)];
        for (const point of points) {
          assert.ok(point, `${turn.name}: every cell, the cook button and each item take touches`);
          assert.ok(point[0] > left * 3 && point[0] < width - right * 3 &&
            point[1] > top * 3 && point[1] < height - bottom * 3,
          `${turn.name}: ${JSON.stringify(point)} lies in the safe part of the ${width}x${height} canvas`);
        }
        await page.screenshot({ path: join(SHOTS, `web_turned_${turn.name}.png`) });
      }
      assert.deepEqual(errors, []);
    }));
});
