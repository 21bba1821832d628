// The window in its own engine (WebKitGTK): the paths where engines differ. The window is
// the real one (its automation test build), on the testbed, with the stand-in xdg-open
// recording what would go to the user's browser.
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, describe, test } from "node:test";
import { By, Key } from "selenium-webdriver";
import { GATEWAY_PORT, byText, byTextPart, clickInView, eventually, portAnswers, startTestbed, waitFor } from "./harness.mjs";

const INPUT = "输入消息... (Enter 发送, Shift+Enter 换行)";
const CONNECTION_FAILED = "Orvane Gateway 连接失败，请确保服务正在运行";

let testbed;
let driver;

afterEach(async () => {
  await driver?.executeScript('return window.__ORVANE_HOST__.invoke("stop_service", {})').catch(() => {});
  await driver?.quit().catch(() => {});
  driver = undefined;
  await testbed?.stop();
  testbed = undefined;
});

async function openWindow() {
  driver = await testbed.openWindow();
  await waitFor(driver, byText("快捷操作"), 180000);
  return driver;
}

const invoke = (command, args = {}) =>
  driver.executeAsyncScript(
    "const done = arguments[arguments.length - 1];" +
      "window.__ORVANE_HOST__.invoke(arguments[0], arguments[1]).then((ok) => done({ ok }), (err) => done({ err: String(err) }));",
    command,
    args,
  );

async function goTo(label) {
  await (await waitFor(driver, byText(label, "button"))).click();
}

// A testbed with the window open and the gateway started from the dashboard.
async function startWithGateway() {
  await eventually(async () => !(await portAnswers(GATEWAY_PORT)), 60000, `port ${GATEWAY_PORT} to be free`);
  testbed = await startTestbed("installed");
  await openWindow();
  await clickInView(driver, await waitFor(driver, byText("启动服务", "button")));
  await eventually(() => testbed.log().includes("[服务] 启动服务"), 30000, "the start to be asked for");
  await eventually(() => portAnswers(GATEWAY_PORT), 120000, "the gateway to listen");
}

// The input takes keys only while enabled: once the gateway's host is resolved (loopback, or
// the fallback when the probe is slower than its 3 s under load), and again only after the
// previous reply is stored, which may be well after its text shows.
async function enabledInput() {
  let input;
  await eventually(async () => {
    [input] = await driver.findElements(By.css(`textarea[placeholder="${INPUT}"]`));
    return input !== undefined && (await input.isDisplayed()) && (await input.isEnabled());
  }, 60000, "the chat input to be enabled");
  return input;
}

async function openChat() {
  await goTo("聊天");
  await enabledInput();
}

async function send(text) {
  await (await enabledInput()).sendKeys(text, Key.ENTER);
}

// Clicks the link that `locator` finds and waits until the opener has its address; the page
// and its one window stay. The page may render the link anew meanwhile: it is found again.
async function clickLinkAndSeeItOpened(locator) {
  let href;
  const before = await driver.getCurrentUrl();
  const count = testbed.opened().length;
  await eventually(async () => {
    const link = await waitFor(driver, locator);
    href = await link.getAttribute("href");
    await clickInView(driver, link);
    return true;
  }, 150000, `a click on ${locator}`);
  await eventually(() => testbed.opened().length > count, 15000, `the opener to get ${href}`);
  assert.equal(testbed.opened().at(-1), href);
  assert.equal(await driver.getCurrentUrl(), before);
  assert.equal((await driver.getAllWindowHandles()).length, 1);
}

// window.open of `url` from a user's click, as the page does it: WebKit drops a window.open
// that no user gesture started, and a script run by WebDriver is none. The click lands on
// the page's heading and goes no further.
async function openOnClick(url) {
  await driver.executeScript(
    "const url = arguments[0];" +
      'document.addEventListener("click", (event) => { event.preventDefault(); event.stopPropagation(); window.open(url, "_blank"); }, { capture: true, once: true });',
    url,
  );
  await clickInView(driver, await waitFor(driver, By.css("main h2")));
}

describe("the window in WebKitGTK", () => {
  test("starts, reaches the back end, opens links in the browser, keeps its page, copies", async () => {
    testbed = await startTestbed("installed");
    await openWindow();
    // The page's first command came through the window's own host object.
    await eventually(() => testbed.log().includes("[环境] 检查系统环境"), 15000, "the environment check in the log");
    const logDir = await invoke("get_log_dir");
    assert.equal(typeof logDir.ok, "string", JSON.stringify(logDir));

    // A command that throws (a test-build command) rejects only its own call; the window and
    // the next call go on.
    for (const command of ["automation_throw", "automation_throw_async"]) {
      assert.deepEqual(await invoke(command), { err: "命令执行失败: 内部错误" });
      assert.deepEqual(await invoke("get_log_dir"), logDir);
    }
    await eventually(() => testbed.log().includes("命令 automation_throw_async 执行时抛出异常: thrown on purpose"),
      15000, "the thrown command in the log");

    // A platform's guide link (target=_blank) goes to the browser; the page stays.
    await goTo("消息平台");
    await clickLinkAndSeeItOpened(byTextPart("配置指南", "a"));

    // window.open of an address the host may open: the browser; of any other: refused.
    const page = await driver.getCurrentUrl();
    await openOnClick("https://example.org/from-script");
    await eventually(() => testbed.opened().includes("https://example.org/from-script"), 15000, "window.open to reach the opener");
    await openOnClick("file:///etc/hostname");
    await eventually(() => testbed.log().includes("[窗口] 拒绝打开: file:///etc/hostname"), 15000, "the refusal in the log");
    assert.equal((await driver.getAllWindowHandles()).length, 1);
    assert.equal(await driver.getCurrentUrl(), page);

    // A file dropped on the window makes the engine load the file's address in the page;
    // WebDriver cannot drop a file from outside, so the same top-level load is asked of the
    // engine by WebDriver (a page's own script may not even ask for a file: address). It is
    // refused and the page, with its host object, stays; the load never ends, so WebDriver's
    // wait for it is cut short.
    await driver.manage().setTimeouts({ pageLoad: 5000 });
    await driver.get("file:///etc/os-release").catch(() => {});
    await eventually(() => testbed.log().includes("[窗口] 拒绝打开: file:///etc/os-release"), 15000, "the refused drop in the log");
    assert.equal(await driver.getCurrentUrl(), page);
    await waitFor(driver, byText("消息平台", "button"));
    assert.equal(typeof (await invoke("get_log_dir")).ok, "string");
    assert.ok(!testbed.opened().some((url) => url.startsWith("file:")), testbed.opened().join("\n"));

    // The command reference's copy: the tick shows, whatever the engine's clipboard says.
    await goTo("命令参考");
    const entry = await waitFor(driver, By.xpath('//li[.//code[normalize-space(.)="orvane setup"]]'));
    await driver.executeScript('arguments[0].scrollIntoView({ block: "center" })', entry);
    await driver.actions().move({ origin: entry }).perform();
    await clickInView(driver, await entry.findElement(By.css('[data-testid="copy"]')));
    await waitFor(driver, By.css('[data-testid="copied"]'), 5000);
  });

  test("the provider dialog stands over all of the dimmed window, and a stopped save shows its warning", async () => {
    testbed = await startTestbed("installed");
    await openWindow();
    await goTo("AI 配置");
    await clickInView(driver, await waitFor(driver, byText("添加 Provider", "button")));
    await waitFor(driver, By.css('[role="dialog"]'));

    // The backdrop is what every corner and edge of the window shows, and the dialog stands in
    // its middle.
    let layout;
    await eventually(async () => {
      layout = await driver.executeScript(`
        const backdrop = document.querySelector('[data-testid="dialog-backdrop"]');
        const box = backdrop.querySelector('[role="dialog"]').getBoundingClientRect();
        const w = innerWidth, h = innerHeight;
        const points = [[1, 1], [w / 2, 1], [w - 2, 1], [1, h / 2], [1, h - 2], [w - 2, h - 2]];
        return {
          uncovered: points.filter(([x, y]) => !backdrop.contains(document.elementFromPoint(x, y))),
          offset: [Math.round(box.left + box.right - w) / 2, Math.round(box.top + box.bottom - h) / 2],
        };`);
      return layout.uncovered.length === 0 && layout.offset.every((d) => Math.abs(d) <= 1);
    }, 15000, "the backdrop over the whole window").catch((error) => {
      throw new Error(`${error.message}: ${JSON.stringify(layout)}`);
    });

    // A preset with many models and a changed address: the save stops at the override warning,
    // which appears below the form, in the body's view.
    await clickInView(driver, await waitFor(driver, byTextPart("阿里 Coding Plan", "button")));
    const address = await waitFor(driver, By.id("provider-base-url"));
    await address.sendKeys(Key.END, "/proxy");
    await clickInView(driver, await waitFor(driver, byText("保存", "button")));
    const saveAnyway = await waitFor(driver, byText("仍然保存", "button"));
    let place;
    await eventually(async () => {
      place = await driver.executeScript(`
        const button = arguments[0].getBoundingClientRect();
        const body = arguments[0].closest(".overflow-y-auto").getBoundingClientRect();
        return { button: [button.top, button.bottom], body: [body.top, body.bottom] };`, saveAnyway);
      return place.button[0] >= place.body[0] && place.button[1] <= place.body[1];
    }, 15000, "the warning in view").catch((error) => {
      throw new Error(`${error.message}: ${JSON.stringify(place)}`);
    });
  });

  test("chats twice, opens a reply's link, keeps the conversation over a restart, and reports a stopped gateway", async () => {
    await startWithGateway();

    await openChat();
    await send("see https://example.org/x");
    await waitFor(driver, byTextPart("Echo (turn 1): see"));
    await send("again");
    await waitFor(driver, byTextPart("Echo (turn 2): again"));

    // The reply's link: the recording opener gets its address; the chat stays.
    await clickLinkAndSeeItOpened(By.css('[data-testid="message"] a[href="https://example.org/x"]'));
    await waitFor(driver, byTextPart("Echo (turn 2): again"));

    // Closing the window ends the program; started again, it shows the stored conversation.
    await driver.close();
    await driver.quit().catch(() => {});
    await openWindow();
    await openChat();
    await waitFor(driver, byTextPart("Echo (turn 2): again"), 60000);
    assert.equal((await driver.findElements(By.css('[data-testid="message"]'))).length, 4);

    // The gateway stops: the next message ends with the connection text, after its three attempts.
    const stopped = await invoke("stop_service");
    assert.ok("ok" in stopped, JSON.stringify(stopped));
    await eventually(async () => !(await portAnswers(GATEWAY_PORT)), 30000, "the gateway to stop");
    await send("anyone there?");
    await waitFor(driver, byTextPart(CONNECTION_FAILED), 60000).catch(async (error) => {
      const shown = await driver.executeScript('return [...document.querySelectorAll("[data-testid=message]")].map((m) => m.innerText)');
      throw new Error(`${error.message}; the messages: ${JSON.stringify(shown)}`);
    });
  });

  test("colours a reply's C# block once its grammar's chunk has come through the asset scheme", async () => {
    await startWithGateway();
    writeFileSync(
      join(testbed.state, "gateway-switches.json"),
      JSON.stringify({ reply_parts: ["Here:\n\n```csharp\npublic class Greeter { }\n```"] }),
    );
    await openChat();
    await send("some C#, please");
    // The block shows plain first; the keyword becomes a token of its own, in its own colour,
    // once the grammar has arrived.
    const keyword = await waitFor(driver, By.xpath('//*[@data-testid="message"]//pre//code//span[contains(@class, "token") and normalize-space(.)="class"]'));
    const colour = await driver.executeScript("return getComputedStyle(arguments[0]).color", keyword);
    const plain = await driver.executeScript('return getComputedStyle(arguments[0].closest("code")).color', keyword);
    assert.notEqual(colour, plain);
    // The grammar came as a chunk of the page build, fetched beside the document from the
    // window's asset scheme (the engine keeps no resource timing for that scheme to show it).
    assert.match(await driver.getCurrentUrl(), /^orvane:\/\/localhost\//);
  });
});
