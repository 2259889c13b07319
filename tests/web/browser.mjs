// Debian's Chromium, headless, as a phone: the helpers the web tests and budgets share.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";

export { collect, serve } from "./serve.mjs";

// A 9:19.5 phone: 390x844 CSS pixels at 3 device pixels each, touch, mobile.
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3 };

function chromiumPath() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("which", [name], { encoding: "utf8" }).trim();
    } catch {
      // try the next name
    }
  }
  throw new Error("chromium is not on PATH; scripts/install-deps.sh installs Debian's");
}

// A fresh browser profile (so storage, caches and service workers start empty), emulating `screen`.
// close() ends the browser and deletes the profile.
export async function launchPhone(screen = PHONE) {
  const profile = mkdtempSync(join(tmpdir(), "pantrylab-chromium-"));
  const args = ["--headless=new", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), headless: true, args,
    viewport: { width: screen.width, height: screen.height }, deviceScaleFactor: screen.deviceScaleFactor,
    isMobile: true, hasTouch: true,
  });
  const errors = [];
  const watch = (page) => {
    page.on("pageerror", (error) => errors.push(error.message));
    page.on("console", (message) => {
      if (process.env.PANTRYLAB_WEB_VERBOSE) console.log(`  page: ${message.text()}`);
    });
  };
  context.pages().forEach(watch);
  context.on("page", watch);
  return {
    context,
    errors,
    page: context.pages()[0] || (await context.newPage()),
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Runs `body(phone)` with a fresh phone (see launchPhone), closed afterwards whatever happens.
export async function withPhone(body, screen = PHONE) {
  const phone = await launchPhone(screen);
  try {
    return await body(phone);
  } finally {
    await phone.close();
  }
}

// The game's state as the page reports it (see src/web/page_state.h).
export function gameState(page) {
  return page.evaluate(() => window.pantrylab.state());
}

// Waits until the level's scene has been drawn.
export async function waitForMainScene(page, timeout = 60_000) {
  await page.waitForFunction(() => window.pantrylab && window.pantrylab.mainSceneShownAt !== null, null,
    { timeout, polling: 100 });
}

// Waits until `predicate(state)` holds for the game's state; returns that state.
export async function waitForState(page, predicate, timeout = 60_000) {
  const started = Date.now();
  for (;;) {
    const state = await gameState(page);
    if (state !== null && predicate(state)) return state;
    if (Date.now() - started > timeout) {
      throw new Error(`the game never reached the expected state; last: ${JSON.stringify(state)}`);
    }
    await page.waitForTimeout(100);
  }
}
