// What happens around the program when a teacher publishes it: the test publishes the site on
// 127.0.0.1 file by file, as an FTP client or a web panel copies it, and checks what the
// pupil's browser keeps. A half-copied new version never reaches the pupil, online or offline;
// the completed one does, whole; nor does a worker whose copia.js came first, and the copy in
// use stays; two copies on one host keep their own caches; "Riprova" after a failed start
// forgets this copy (and only this one) where the host answers, and after a crash starts the
// kept copy again; a crash of the program says so; hosts that redirect or send Vary.
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { appendFileSync, copyFileSync, cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, afterEach, before, describe, test } from "node:test";
import { can, instead, launch } from "./browser.mjs";
import { takesTheKeyboard } from "./notices.mjs";
import { ProgramOnThePage } from "./program.mjs";
import { Site } from "./site.mjs";

const siteFolder = process.env.ESERCIZIARIO_WEB_SITE;

let host, served, browser;
const opened = [];

before(async () => {
  served = mkdtempSync(join(tmpdir(), "eserciziario-host-"));
  host = await new Site(served).start();
  browser = await launch();
});
after(async () => {
  await browser.close();
  await host.stop();
  rmSync(served, { recursive: true, force: true });
});
afterEach(async () => {
  for (const program of opened.splice(0)) {
    assert.deepEqual(program.errors, [], "errors in the page");
    await program.page.close();
  }
  rmSync(served, { recursive: true, force: true });
  mkdirSync(served);
  // Every test starts from a browser that keeps nothing of this host.
  writeFileSync(join(served, "vuota.html"), "<!doctype html><title>vuota</title>");
  const page = await browser.newPage();
  await page.goto(host.origin + "/vuota.html");
  await page.evaluate(async () => {
    for (const registration of await navigator.serviceWorker.getRegistrations())
      await registration.unregister();
    for (const name of await caches.keys())
      await caches.delete(name);
  });
  await page.close();
  rmSync(join(served, "vuota.html"));
});

// The site's own version, as its worker names it, and the page's mark (none on the site as built).
function versionOf(folder) {
  return readFileSync(join(folder, "sw.js"), "utf8").match(/const VERSION = "([^"]*)"/)[1];
}

// A file of the site written anew: its compressed copies beside it, which a host would send in
// its place, go.
function rewrite(path, content) {
  writeFileSync(path, content);
  rmSync(path + ".gz", { force: true });
  rmSync(path + ".br", { force: true });
}

// A new version of the site, made from `from` into `to`: its page carries `mark`, and its
// worker lists the new page's digest under a version of its own.
function newVersion(from, to, mark) {
  cpSync(from, to, { recursive: true });
  const page = readFileSync(join(to, "index.html"), "utf8")
    .replace("<title>", `<meta name="versione-di-prova" content="${mark}"><title>`);
  rewrite(join(to, "index.html"), page);
  const digest = "sha384-" + createHash("sha384").update(page).digest("base64");
  const worker = readFileSync(join(to, "sw.js"), "utf8")
    .replace(/const VERSION = "[^"]*"/, `const VERSION = "${mark}"`)
    .replace(/"(\.\/|index\.html)": "sha384-[^"]*"/g, `"$1": "${digest}"`);
  rewrite(join(to, "sw.js"), worker);
  return to;
}

async function visit(path) {
  const program = await ProgramOnThePage.open(browser, host.origin + path);
  opened.push(program);
  await program.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  return program;
}

// The version the page runs: its mark, or "" for the site as built.
async function markOf(program) {
  return program.page.evaluate(() => document.querySelector('meta[name="versione-di-prova"]')?.content ?? "");
}

// The page again, as the pupil's next visit: with or without the host. (A page behind another
// paints nothing.)
async function visitAgain(program) {
  await program.page.bringToFront();
  await program.page.reload();
  program.welcome = await program.waitForWelcomeBox();
}

// Asks for the worker's update, and waits until it is refused.
async function updateIsRefused(program) {
  return program.page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    const refused = (worker) => new Promise((resolve) => {
      const settle = () => worker.state === "redundant" && resolve(true);
      worker.addEventListener("statechange", settle);
      settle();
    });
    if (!registration.installing)
      await registration.update();
    return registration.installing ? refused(registration.installing) : false;
  });
}

async function cacheNames(program) {
  return program.page.evaluate(() => caches.keys());
}

describe("publishing a new version", () => {
  test("half copied, it never reaches the pupil; once complete, the next visit takes it whole", async () => {
    cpSync(siteFolder, served, { recursive: true });
    const program = await visit("/");
    const old = await cacheNames(program);
    const next = newVersion(siteFolder, mkdtempSync(join(tmpdir(), "eserciziario-nuova-")), "nuova");
    try {
      // The worker first, then half of the program: the copy stops there.
      copyFileSync(join(next, "sw.js"), join(served, "sw.js"));
      const wasm = readFileSync(join(next, "eserciziario.wasm"));
      rewrite(join(served, "eserciziario.wasm"), wasm.subarray(0, wasm.length / 2));
      assert.ok(await updateIsRefused(program), "the half-copied version is refused");
      assert.deepEqual(await cacheNames(program), old, "the kept version stays, alone");
      await visitAgain(program);
      assert.equal(await markOf(program), "", "with network the old version runs");
      await host.stop();
      try {
        await visitAgain(program);
        assert.equal(await markOf(program), "", "without network the old version runs");
      } finally {
        await host.restart();
      }

      // The rest of the copy: the next visit with network keeps the new version alone.
      cpSync(next, served, { recursive: true });
      await visitAgain(program);
      await program.page.waitForFunction(async () => {
        const kept = await caches.keys();
        return kept.length === 1 && kept[0].endsWith(" nuova");
      }, { polling: 200, timeout: 30000 });
      await visitAgain(program);
      assert.equal(await markOf(program), "nuova", "the next visit runs the new version");
      await host.stop();
      try {
        await visitAgain(program);
        assert.equal(await markOf(program), "nuova", "and so it does without network");
      } finally {
        await host.restart();
      }
    } finally {
      rmSync(next, { recursive: true, force: true });
    }
  });

  test("a worker whose copia.js was copied before its sw.js is refused, and the copy in use stays, offline too", async () => {
    cpSync(siteFolder, served, { recursive: true });
    const program = await visit("/");
    const kept = await cacheNames(program);
    // The new copia.js alone: the browser installs the old sw.js with it, under the same version.
    appendFileSync(join(served, "copia.js"), "\n// la versione nuova\n");
    assert.ok(await updateIsRefused(program), "the mixed worker is refused");
    assert.deepEqual(await cacheNames(program), kept, "the kept copy stays");
    await host.stop();
    try {
      await visitAgain(program);
    } finally {
      await host.restart();
    }
  });

  test("two copies on one host, of two versions, both work offline", async () => {
    cpSync(siteFolder, join(served, "classe-3a"), { recursive: true });
    newVersion(siteFolder, join(served, "classe-3b"), "3b");
    const first = await visit("/classe-3a/");
    const second = await visit("/classe-3b/");
    const kept = await cacheNames(second);
    assert.equal(kept.length, 2, `each copy keeps its own: ${kept}`);
    await host.stop();
    try {
      for (const [program, mark] of [[first, ""], [second, "3b"]]) {
        await visitAgain(program);
        assert.equal(await markOf(program), mark);
      }
    } finally {
      await host.restart();
    }
    assert.ok(versionOf(join(served, "classe-3a")) !== versionOf(join(served, "classe-3b")));
  });
});

// What the kept copy of `path` holds for `file`: its size, or null.
async function keptSize(program, path, file) {
  return program.page.evaluate(async (path, file) => {
    for (const name of await caches.keys())
      if (name.includes(path)) {
        const kept = await (await caches.open(name)).match(file);
        return kept ? (await kept.arrayBuffer()).byteLength : null;
      }
    return null;
  }, path, file);
}

describe("after an error", () => {
  test("Riprova after a failed start forgets this copy and only this one, not without network", async () => {
    cpSync(siteFolder, join(served, "classe-3a"), { recursive: true });
    cpSync(siteFolder, join(served, "classe-3b"), { recursive: true });
    const other = await visit("/classe-3b/");
    const program = await visit("/classe-3a/");
    // The kept copy of 3a goes bad: its program no longer starts.
    await program.page.evaluate(async () => {
      for (const name of await caches.keys())
        if (name.includes("/classe-3a/"))
          await (await caches.open(name)).put("eserciziario.wasm", new Response(new Uint8Array(64), { headers: { "Content-Type": "application/wasm" } }));
    });
    await program.page.reload();
    await takesTheKeyboard(program.page, "errore", "Riprova", /non è riuscito a partire/);
    program.errors.length = 0; // the broken program's own complaints

    // Off the network, "Riprova" could forget but not fetch: it forgets nothing, and says why.
    await host.stop();
    try {
      await program.page.click("#errore button");
      await takesTheKeyboard(program.page, "errore", "Riprova", /Senza connessione a internet/);
      assert.equal(await keptSize(program, "/classe-3a/", "eserciziario.wasm"), 64, "the kept copy stays as it is");
      assert.equal(await program.page.evaluate(async () => (await navigator.serviceWorker.getRegistrations()).length), 2);
    } finally {
      await host.restart();
    }
    program.errors.length = 0; // the host asked for, and not reached
    // With the host back, the copy is forgotten and fetched afresh, and runs; the other stays.
    await Promise.all([program.page.waitForNavigation(), program.page.click("#errore button")]);
    program.welcome = await program.waitForWelcomeBox();
    await program.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    assert.ok(await keptSize(program, "/classe-3a/", "eserciziario.wasm") > 64, "a whole program kept anew");
    // Asked in 3a's page: the host's workers and caches are the same from any of its pages, but
    // WebKitGTK answers getRegistrations() in a page of an older window with none.
    const left = await program.page.evaluate(async () => ({
      caches: (await caches.keys()).length,
      workers: (await navigator.serviceWorker.getRegistrations()).map((registration) => registration.scope).sort(),
    }));
    assert.deepEqual(left, { caches: 2, workers: [host.origin + "/classe-3a/", host.origin + "/classe-3b/"] });
    // And 3b still runs from its own worker.
    await visitAgain(other);
    assert.equal(await other.page.evaluate(() => navigator.serviceWorker.controller?.scriptURL), host.origin + "/classe-3b/sw.js");
  });

  test("Riprova after a crash starts the kept copy again, without network too", async () => {
    cpSync(siteFolder, served, { recursive: true });
    const program = await visit("/");
    await program.dismissWelcome("Enter");
    // A fault of the program's code, as the browser reports one.
    await program.page.evaluate(() =>
      window.dispatchEvent(new ErrorEvent("error", { error: new WebAssembly.RuntimeError("prova") })));
    await program.page.waitForSelector("#guasto", { visible: true });
    const kept = await cacheNames(program);
    await host.stop();
    try {
      await Promise.all([program.page.waitForNavigation(), program.page.click("#guasto button")]);
      program.welcome = await program.waitForWelcomeBox();
      assert.deepEqual(await cacheNames(program), kept);
    } finally {
      await host.restart();
    }
  });

  test("a crash of the program says it stopped because of an error, not that it ended", async (t) => {
    // A copy of the site, for this test only, whose program can be made to abort from outside.
    cpSync(siteFolder, served, { recursive: true });
    const glue = readFileSync(join(served, "eserciziario.js"), "utf8");
    assert.match(glue, /function abort\(/);
    rewrite(join(served, "eserciziario.js"), glue.replace(/function abort\(/, 'Module["abortForTest"]=abort;function abort('));
    const page = await browser.newPage();
    try {
      if (can.bypassServiceWorker)
        await page.setBypassServiceWorker(true);
      else
        instead(t, "no bypass of the service worker: its install fails on the altered program, which runs from the host");
      const program = new ProgramOnThePage(page);
      await page.setViewport({ width: 1280, height: 800 });
      await page.goto(host.origin + "/");
      program.viewport = page.viewport();
      program.welcome = await program.waitForWelcomeBox();
      await program.dismissWelcome("Enter");
      await page.evaluate(() => window.module.abortForTest("prova")).catch(() => {});
      await takesTheKeyboard(page, "guasto", "Riprova", /si è fermato per un errore/);
      assert.equal(await page.$eval("#fine", (notice) => notice.hidden), true, "not the end notice");
      await Promise.all([page.waitForNavigation(), page.click("#guasto button")]);
      program.welcome = await program.waitForWelcomeBox();
    } finally {
      await page.close();
    }
  });
});

describe("hosts", () => {
  test("one that drops .html by a redirect: the teacher's guide opens from the kept copy, online", async (t) => {
    cpSync(siteFolder, served, { recursive: true });
    host.withoutHtml = true;
    try {
      const program = await visit("/");
      const redirected = await program.page.evaluate(async () => {
        const found = [];
        for (const name of await caches.keys())
          for (const request of await (await caches.open(name)).keys())
            if ((await caches.match(request, { cacheName: name })).redirected)
              found.push(request.url);
        return found;
      });
      assert.deepEqual(redirected, [], "no redirected response kept");
      const response = await program.page.goto(host.origin + "/aiuto.html");
      if (response)
        assert.ok(response.ok(), `the guide answered ${response.status()}`);
      else
        instead(t, "its driver gives no answer to a navigation: the guide's title says it opened");
      assert.match(await program.page.title(), /guida per l'insegnante/);
    } finally {
      host.withoutHtml = false;
    }
  });

  test("one that sends Vary: User-Agent: the kept copy starts without network", async () => {
    cpSync(siteFolder, served, { recursive: true });
    host.headers = { "Vary": "User-Agent" };
    try {
      const program = await visit("/");
      await host.stop();
      try {
        await visitAgain(program);
      } finally {
        await host.restart();
      }
    } finally {
      host.headers = {};
    }
  });
});
