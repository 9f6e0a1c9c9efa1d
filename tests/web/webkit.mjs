// WebKitGTK's MiniBrowser driven through Debian's WebKitWebDriver with
// selenium-webdriver, offered as the few calls of puppeteer's Browser and Page
// that the page's tests use. One driver session is one browser profile; each
// page is a window of it, so what one page keeps the next one finds.
import { spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import { Builder, By, Key, Origin } from "selenium-webdriver";

const kDriver = "/usr/bin/WebKitWebDriver";
const kMiniBrowser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const kScriptTimeoutMs = 120000;

// Puppeteer's key names as WebDriver's key codes; any other name is the character itself.
const kKeys = {
  Escape: Key.ESCAPE, Enter: Key.ENTER, Backspace: Key.BACK_SPACE, Tab: Key.TAB, Delete: Key.DELETE,
  ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT,
  Home: Key.HOME, End: Key.END, PageUp: Key.PAGE_UP, PageDown: Key.PAGE_DOWN, Insert: Key.INSERT,
  Shift: Key.SHIFT, Control: Key.CONTROL, Alt: Key.ALT,
};
for (let n = 1; n <= 12; ++n) kKeys["F" + n] = Key["F" + n];
const keyCode = (name) => kKeys[name] || name;

function freePort() {
  return new Promise((resolve) => {
    const server = net.createServer().listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Starts the driver (it starts MiniBrowser with the environment given) and its session.
// MiniBrowser composites without GL: on a busy machine its compositor thread
// crashed now and then in Mesa's software GL under Xvfb, and took the page with it.
export async function launchWebKit(env) {
  const port = await freePort();
  const log = fs.openSync("/dev/null", "w");
  const driverProcess = spawn(kDriver, [`--port=${port}`, "--host=127.0.0.1"],
                              { env: { ...env, WEBKIT_DISABLE_COMPOSITING_MODE: "1" }, stdio: ["ignore", log, log] });
  process.on("exit", () => driverProcess.kill());
  const capabilities = {
    browserName: "MiniBrowser",
    "webkitgtk:browserOptions": { binary: kMiniBrowser, args: ["--automation", "--enable-write-console-messages-to-stdout=false"] },
    unhandledPromptBehavior: "ignore",
  };
  // The driver listens a moment after it starts.
  let driver;
  for (let tries = 0; ; ++tries) {
    try {
      driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities(capabilities).build();
      break;
    } catch (error) {
      if (tries === 50 || driverProcess.exitCode !== null) throw error;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  await driver.manage().setTimeouts({ script: kScriptTimeoutMs });
  return new WebKitBrowser(driver, driverProcess);
}

class DialogOpened extends Error {}

class WebKitBrowser {
  constructor(driver, driverProcess) {
    this.driver = driver;
    this.driverProcess = driverProcess;
    this.current = null;  // the window the driver talks to
    this.firstWindowFree = true;
  }

  async newPage() {
    if (this.firstWindowFree) {
      this.firstWindowFree = false;
    } else {
      await this.driver.switchTo().newWindow("tab");
    }
    this.current = await this.driver.getWindowHandle();
    return new WebKitPage(this, this.current);
  }

  process() {
    return this.driverProcess;
  }

  async close() {
    this.closed = true;
    await this.driver.quit().catch(() => {});
    this.driverProcess.kill();
  }
}

// Installed after each load, it sees what happens after it:
// - errors the page throws, kept in the page for the adapter to collect:
//   WebDriver reports none itself;
// - no download reaches MiniBrowser: it lists each one above the page, and
//   the window then grows past the screen to give the page its size. The
//   tests read what the page offered from Plinkart.offered.
const kAfterLoad = `
  if (!window.__pageErrors) {
    window.__pageErrors = [];
    window.addEventListener("error", (event) => window.__pageErrors.push(event.message));
    window.addEventListener("unhandledrejection", (event) => window.__pageErrors.push(String(event.reason)));
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      if (!this.download) click.call(this);
    };
  }`;

class WebKitPage {
  constructor(browser, handle) {
    this.browser = browser;
    this.driver = browser.driver;
    this.handle = handle;
    this.handlers = { pageerror: [], dialog: [] };
    this.keyboard = {
      press: (key) => this.act((actions) => actions.keyDown(keyCode(key)).keyUp(keyCode(key))),
      down: (key) => this.act((actions) => actions.keyDown(keyCode(key))),
      up: (key) => this.act((actions) => actions.keyUp(keyCode(key))),
      type: (text) => this.act((actions) => actions.sendKeys(text)),
    };
    this.mouse = {
      click: (x, y, { delay = 0 } = {}) => this.act((actions) =>
        actions.move({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT }).press().pause(delay).release()),
    };
    // WebKitGTK's driver has no touch input: a tap is the touch events a
    // phone sends, made in the page, then the click a phone makes of them.
    this.touchscreen = {
      tap: async (x, y) => {
        await this.evaluate((x, y) => {
          const target = document.elementFromPoint(x, y) || document.body;
          for (const type of ["touchstart", "touchend"])
            target.dispatchEvent(new Event(type, { bubbles: true, cancelable: true }));
        }, x, y);
        await this.mouse.click(x, y);
      },
    };
  }

  on(event, handler) {
    this.handlers[event].push(handler);
    if (event === "dialog" && !this.watchingDialogs) this.watching = this.watchDialogs();
  }

  async use() {
    if (this.browser.current !== this.handle) {
      await this.driver.switchTo().window(this.handle);
      this.browser.current = this.handle;
    }
  }

  async act(build) {
    await this.use();
    await build(this.driver.actions()).perform();
  }

  async goto(url) {
    await this.use();
    await this.driver.get(url);
    await this.driver.executeScript(kAfterLoad);
  }

  async reload() {
    await this.use();
    await this.driver.navigate().refresh();
    await this.driver.executeScript(kAfterLoad);
  }

  // Runs fn(...args) in the page, awaited there; gives its result as JSON
  // carries it. A dialog it opens is left to the dialog handlers, if any.
  async evaluate(fn, ...args) {
    try {
      return await this.evaluateOnce(fn, ...args);
    } catch (error) {
      if (error instanceof DialogOpened && this.handlers.dialog.length > 0) return undefined;
      throw error;
    }
  }

  async evaluateOnce(fn, ...args) {
    await this.use();
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn})(...Array.from(arguments).slice(0, -1)))
        .then((value) => done({ value, errors: (window.__pageErrors || []).splice(0) }),
              (error) => done({ error: String(error && error.stack || error) }));`;
    let answer;
    try {
      answer = await this.driver.executeAsyncScript(script, ...args);
    } catch (error) {
      // A dialog still open refuses every script until it is answered.
      if (error.name === "UnexpectedAlertOpenError") throw new DialogOpened();
      throw error;
    }
    // A dialog the page opened meanwhile ends the script with no answer.
    if (answer === null) throw new DialogOpened();
    if (answer.error) throw new Error(answer.error);
    for (const message of answer.errors) for (const handler of this.handlers.pageerror) handler(new Error(message));
    return answer.value === undefined ? undefined : answer.value;
  }

  // Resolves once fn(...args) is true in the page, polled there (and again
  // after a dialog the page opened, once it is answered).
  async waitForFunction(fn, { timeout = 30000 } = {}, ...args) {
    // The function's source is written into the script: the page's
    // Content-Security-Policy forbids eval, not the driver's own scripts.
    const poll = () => this.evaluateOnce(`async (timeout, args) => {
      const test = ${fn};
      const end = performance.now() + timeout;
      for (;;) {
        const value = await test(...args);
        if (value) return true;
        if (performance.now() > end) return false;
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    }`, timeout, args);
    let found;
    for (;;) {
      try {
        found = await poll();
        break;
      } catch (error) {
        if (!(error instanceof DialogOpened)) throw error;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    }
    if (!found) throw new Error(`Waiting for ${fn} timed out after ${timeout} ms`);
  }

  async $eval(selector, fn, ...args) {
    return this.evaluate(`(selector, args) => (${fn})(document.querySelector(selector), ...args)`, selector, args);
  }

  async $$eval(selector, fn, ...args) {
    return this.evaluate(`(selector, args) => (${fn})([...document.querySelectorAll(selector)], ...args)`,
                         selector, args);
  }

  async waitForSelector(selector, { visible = false } = {}) {
    await this.waitForFunction((selector, visible) => {
      const element = document.querySelector(selector);
      return element && (!visible || element.getClientRects().length > 0);
    }, {}, selector, visible);
  }

  async click(selector) {
    await this.chooserTaken;
    await this.use();
    await this.driver.findElement(By.css(selector)).click();
  }

  // The window's size is set so that the page gets the width and height asked.
  async setViewport({ width, height, deviceScaleFactor = 1 }) {
    if (deviceScaleFactor !== 1) throw new Error("WebKitGTK's driver cannot set a device scale factor");
    await this.use();
    const window = this.driver.manage().window();
    const inner = () => this.driver.executeScript("return [innerWidth, innerHeight]");
    for (let tries = 0; tries < 3; ++tries) {
      const [innerWidth, innerHeight] = await inner();
      if (innerWidth === width && innerHeight === height) return;
      const rect = await window.getRect();
      await window.setRect({ width: rect.width + width - innerWidth, height: rect.height + height - innerHeight });
      // The window changes after the call returns, later on a busy machine:
      // the next measure waits until the page has seen the change.
      for (let polls = 0; polls < 40; ++polls) {
        const [nowWidth, nowHeight] = await inner();
        if (nowWidth !== innerWidth || nowHeight !== innerHeight) break;
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    }
    const [innerWidth, innerHeight] = await inner();
    if (innerWidth !== width || innerHeight !== height)
      throw new Error(`the window gives the page ${innerWidth} x ${innerHeight}, not ${width} x ${height}`);
  }

  // The next file picker the page opens is taken over: it opens no dialog,
  // and accept() gives it the files as WebDriver does, by their paths.
  // The click that opens the picker may be sent beside this call (as with
  // puppeteer, Promise.all of the two): click() waits until the picker is
  // taken over, or the real dialog would open and hold the driver for ever.
  async waitForFileChooser() {
    this.chooserTaken = this.evaluate(() => {
      const click = HTMLInputElement.prototype.click;
      HTMLInputElement.prototype.click = function () {
        if (this.type !== "file") return click.call(this);
        HTMLInputElement.prototype.click = click;
        this.dataset.chosen = "";
      };
    });
    await this.chooserTaken;
    await this.waitForSelector("input[data-chosen]");
    return {
      accept: async (files) => {
        await this.use();
        const input = await this.driver.findElement(By.css("input[data-chosen]"));
        await this.driver.executeScript("delete arguments[0].dataset.chosen", input);
        await input.sendKeys(files.join("\n"));
      },
    };
  }

  async screenshot({ path } = {}) {
    await this.use();
    const png = Buffer.from(await this.driver.takeScreenshot(), "base64");
    if (path) fs.writeFileSync(path, png);
    return png;
  }

  // Dialogs (confirm) are looked for while a handler listens; the page waits in them meanwhile.
  async watchDialogs() {
    this.watchingDialogs = true;
    while (this.watchingDialogs && !this.browser.closed) {
      await new Promise((resolve) => setTimeout(resolve, 50));
      if (this.browser.current !== this.handle) continue;
      const alert = await this.driver.switchTo().alert().catch(() => null);
      if (!alert) continue;
      // Each answer is awaited before the next look: the dialog still open a
      // moment after its answer was sent would be answered twice, and the
      // second answer finds no dialog.
      try {
        const message = await alert.getText();
        for (const handler of this.handlers.dialog)
          await handler({ message: () => message, accept: () => alert.accept(), dismiss: () => alert.dismiss() });
      } catch (error) {
        if (error.name !== "NoSuchAlertError") throw error;  // already answered: nothing is open
      }
    }
  }

  async close() {
    // The watch's last look must not meet the navigation below: the driver
    // then never ends the navigation, and the test waits for ever.
    this.watchingDialogs = false;
    await this.watching;
    await this.use();
    const handles = await this.driver.getAllWindowHandles();
    if (handles.length === 1) {
      // The session ends with its last window: the page is left blank instead.
      await this.driver.get("about:blank");
      this.browser.firstWindowFree = true;
      return;
    }
    await this.driver.close();
    this.browser.current = null;
  }
}
