// The game's page in Debian's Chromium as a phone: it starts, plays by touch, keeps progress across
// reloads and closed tabs, plays offline after the first visit and fits tall and wide screens.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { gameState, launchPhone, serve, waitForMainScene, waitForState } from "./browser.mjs";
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

// Level 1 by hand: tomato on the table, the knife on the tool cell, Cook, acknowledge the new recipe.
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

describe("the game's page on a phone", () => {
  test("reaches the level's scene, with a picture of it", async () => {
    const phone = await launchPhone();
    try {
      await phone.page.goto(url);
      await waitForMainScene(phone.page);
      const state = await gameState(phone.page);
      assert.equal(state.scene, "MainScene");
      assert.equal(state.level, 1);
      assert.deepEqual(state.canvas, [390 * 3, 844 * 3], "the canvas is sharp at the device pixel ratio");
      await phone.page.waitForTimeout(1000);
      await phone.page.screenshot({ path: join(SHOTS, "web_main_scene.png") });
      assert.deepEqual(phone.errors, []);
    } finally {
      await phone.close();
    }
  });

  test("touch gestures cook a recipe, and hiding then closing the tab keeps the discovery", async () => {
    const phone = await launchPhone();
    try {
      const { page, context } = phone;
      await page.goto(url);
      await waitForMainScene(page);
      const finger = await Finger.on(page);
      const cooked = await discoverChoppedTomato(page, finger);
      assert.equal(cooked.result, "chopped_tomato");
      assert.deepEqual(cooked.table, ["tomato", null, null, null]);
      await page.screenshot({ path: join(SHOTS, "web_new_recipe.png") });

      // The page turns hidden (headless Chromium keeps every tab visible, so the page is told as a
      // phone's browser tells it when another app comes up): the game pauses and saves, the data
      // folder is copied out, and the tab is closed.
      const syncsBefore = await page.evaluate(() => window.pantrylab.syncs);
      await page.evaluate(() => {
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
        document.dispatchEvent(new Event("visibilitychange"));
      });
      await page.waitForFunction((count) => window.pantrylab.syncs > count, syncsBefore, { timeout: 10_000 });
      await page.close();

      const again = await context.newPage();
      await again.goto(url);
      await waitForMainScene(again);
      const state = await gameState(again);
      assert.deepEqual(state.knownRecipes, ["chopped_tomato"]);
      assert.deepEqual(phone.errors, []);
    } finally {
      await phone.close();
    }
  });

  test("the bot completes three levels and a reload starts level 4 with the cookbook kept", async () => {
    const phone = await launchPhone();
    try {
      const { page } = phone;
      await page.goto(url + "?autoplay=3");
      const played = await waitForState(page, (s) => s.autoplay && s.autoplay.done, 240_000);
      assert.equal(played.autoplay.failure, "");
      assert.equal(played.autoplay.levelsCompleted, 3);
      const known = played.knownRecipes;
      assert.ok(known.length >= 3, `recipes discovered: ${known}`);

      await page.reload();
      await waitForMainScene(page);
      const state = await gameState(page);
      assert.equal(state.level, 4);
      assert.deepEqual(state.knownRecipes, known);
      assert.deepEqual(phone.errors, []);
    } finally {
      await phone.close();
    }
  });

  test("after the first visit the game starts and plays with the network off", async () => {
    const phone = await launchPhone();
    try {
      const { page, context } = phone;
      await page.goto(url);
      await waitForMainScene(page);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null || location.reload());
      await context.setOffline(true);
      await page.reload();
      await waitForMainScene(page);
      const finger = await Finger.on(page);
      await confirmWindow(page, finger);
      const state = await gameState(page);
      assert.equal(state.scene, "MainScene");
      assert.ok(state.touch.inventory.tomato, "the play field takes touches");
      assert.deepEqual(phone.errors, []);
    } finally {
      await phone.close();
    }
  });

  test("without persistent storage the page says so once and the game still plays", async () => {
    const phone = await launchPhone();
    try {
      const { page } = phone;
      await page.addInitScript(() => { delete window.indexedDB; });
      await page.goto(url);
      await waitForMainScene(page);
      const notice = page.locator("#notice");
      await notice.waitFor({ state: "visible" });
      assert.match(await notice.textContent(), /does not keep the game's data/);
      const finger = await Finger.on(page);
      const cooked = await discoverChoppedTomato(page, finger);
      assert.equal(cooked.result, "chopped_tomato");
      assert.deepEqual(phone.errors, []);
    } finally {
      await phone.close();
    }
  });
});

describe("the page's layout", () => {
  // A 9:19.5 phone and a 3:4 tablet, in CSS pixels.
  const SCREENS = [
    { name: "9x19.5", width: 390, height: 845, deviceScaleFactor: 3 },
    { name: "3x4", width: 768, height: 1024, deviceScaleFactor: 2 },
  ];
  for (const screen of SCREENS) {
    test(`a ${screen.name} screen shows every band inside the canvas`, async () => {
      const phone = await launchPhone(screen);
      try {
        const { page } = phone;
        await page.goto(url);
        await waitForMainScene(page);
        const finger = await Finger.on(page);
        await confirmWindow(page, finger);
        const state = await gameState(page);
        const [width, height] = state.canvas;
        assert.deepEqual(state.canvas, [screen.width * screen.deviceScaleFactor,
          screen.height * screen.deviceScaleFactor]);
        const points = [...state.touch.tableCells, state.touch.toolCell, state.touch.cookButton,
          ...Object.values(state.touch.inventory)];
        for (const point of points) {
          assert.ok(point, `every cell, the cook button and the inventory take touches: ${JSON.stringify(state.touch)}`);
          assert.ok(point[0] > 0 && point[0] < width && point[1] > 0 && point[1] < height,
            `${JSON.stringify(point)} lies on the ${width}x${height} canvas`);
        }
        await page.screenshot({ path: join(SHOTS, `web_layout_${screen.name}.png`) });
      } finally {
        await phone.close();
      }
    });
  }
});
