// Real touch input through the browser's input pipeline (the page receives touchstart, touchmove and
// touchend, as from a finger), at the canvas pixels the game reports.
export class Finger {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }

  static async on(page) {
    return new Finger(page, await page.context().newCDPSession(page));
  }

  async cssPoint([x, y]) {
    const ratio = await this.page.evaluate(() => window.devicePixelRatio);
    return { x: x / ratio, y: y / ratio };
  }

  async send(type, point) {
    await this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints: point ? [point] : [] });
  }

  // A short press and release.
  async tap(canvasPoint) {
    const point = await this.cssPoint(canvasPoint);
    await this.send("touchStart", point);
    await this.page.waitForTimeout(60);
    await this.send("touchEnd");
  }

  // Press, hold (an inventory press turns into an item drag after a moment), move in steps, lift.
  async drag(fromCanvas, toCanvas, { holdMs = 450, steps = 12 } = {}) {
    const from = await this.cssPoint(fromCanvas);
    const to = await this.cssPoint(toCanvas);
    await this.send("touchStart", from);
    await this.page.waitForTimeout(holdMs);
    for (let step = 1; step <= steps; ++step) {
      const t = step / steps;
      await this.send("touchMove", { x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t });
      await this.page.waitForTimeout(30);
    }
    await this.page.waitForTimeout(100);
    await this.send("touchEnd");
  }
}
