// Starts Eserciziario in the page: says what the page is doing in Italian while the program
// downloads (bytes received of the total) and starts, where the browser cannot run it, where the
// page is too narrow for its windows, once its last window has closed, if it could not start and
// if it stops because of an error; keeps the site for visits without network.
"use strict";

(function () {
  const script = document.currentScript;
  const program = script.dataset.programma;
  const canvas = document.getElementById("schermo");
  // The names of what the program tells the page (web/contratto.json, written into the page
  // when the site is made).
  const contract = JSON.parse(document.getElementById("contratto").textContent);
  const notices = ["caricamento", "non-adatto", "errore", "guasto", "stretto", "fine"].map((id) => document.getElementById(id));

  // What the page shows: a notice, or the program's canvas ("schermo"), which gives way to the
  // notice asking for a wider page while the windows do not fit.
  let state = "caricamento";
  let room = null; // what the windows need, as the program says at its start
  let uncovered = false; // whether the pupil has seen the program yet
  function tooNarrow() {
    return room !== null && (window.innerWidth < room[contract.larghezza] || window.innerHeight < room[contract.altezza]);
  }
  function render() {
    const shown = state === "schermo" && tooNarrow() ? "stretto" : state;
    for (const notice of notices)
      notice.hidden = notice.id !== shown;
    canvas.classList.toggle("nascosto", shown !== "schermo");
    // The program draws its first window once it has said how much room it needs.
    uncovered = uncovered || (shown === "schermo" && room !== null);
  }
  // A start that failed and a crash stay until the pupil acts on them: Qt's loader goes on
  // reporting "loading" as the rest of a failed download arrives.
  const lasting = new Set(["errore", "guasto"]);
  function show(id) {
    if (lasting.has(state) && id !== state)
      return;
    state = id;
    render();
    // A notice that replaces the program takes the keyboard, on its button: keys no longer
    // go to a program without windows, and a screen reader reads the notice from the button.
    const button = document.getElementById(id).querySelector("button");
    if (button && document.activeElement !== button)
      button.focus();
  }

  // Keys stay with the page while such a notice replaces the program: neither a program
  // without windows nor one that crashed is handed them (they would never reach the browser,
  // Tab included), whichever element they are aimed at. Listening on the window, in capture,
  // comes before any listener of the program's.
  const replaced = new Set(["errore", "guasto", "fine"]);
  for (const type of ["keydown", "keyup", "keypress"])
    window.addEventListener(type, (event) => {
      if (replaced.has(state))
        event.stopPropagation();
    }, true);

  for (const button of document.querySelectorAll("button.ricarica"))
    button.addEventListener("click", () => location.reload());
  // After a failed start the copy this browser keeps may be the broken one: it is forgotten,
  // and the site fetched afresh. Without network nothing could be fetched in its place, so the
  // copy stays and the page says why. (A crash is of a copy that started: "Riprova" there
  // starts it again, as "Ricomincia" does.)
  const afresh = document.getElementById("riprova-da-capo");
  afresh.addEventListener("click", async () => {
    if (!(await hostAnswers())) {
      const why = document.getElementById("senza-rete");
      why.hidden = false;
      afresh.setAttribute("aria-describedby", "senza-rete");
      return;
    }
    await Promise.resolve().then(() => copiaDelSito.forget()).catch(() => {});
    location.reload();
  });
  // The worker is never kept in its own copy: asking for it reaches the host, or fails.
  async function hostAnswers() {
    try {
      await fetch("sw.js", { cache: "no-store" });
      return true;
    } catch (error) {
      return false;
    }
  }

  function webGlAvailable() {
    try {
      const probe = document.createElement("canvas");
      return !!(probe.getContext("webgl2") || probe.getContext("webgl"));
    } catch (error) {
      return false;
    }
  }

  // Offline use, and "add to home screen", need the service worker; a site opened where there
  // is none (http from another machine, a sandboxed frame that refuses even to say so) still
  // works online.
  function keepForOffline() {
    try {
      if ("serviceWorker" in navigator)
        navigator.serviceWorker.register("sw.js").catch(() => {});
    } catch (error) {
      // the program runs without its offline copy
    }
  }

  // The download as bytes received of the total. The sizes of the program's two files come
  // with the page: a host's Content-Length counts the bytes it compressed, and the page
  // receives them uncompressed.
  const bar = document.getElementById("scaricamento");
  const barText = document.getElementById("scaricamento-testo");
  const expected = (script.dataset.dimensioni || "").split(" ").map(Number);
  const received = [0, 0];
  const complete = [false, false];
  const megabytes = new Intl.NumberFormat("it-IT", { minimumFractionDigits: 1, maximumFractionDigits: 1 });
  const inMegabytes = (bytes) => megabytes.format(bytes / 1e6) + " MB";
  // Drawn at most once a frame: the bytes come in many small pieces.
  let drawing = false;
  function progressed() {
    if (!drawing) {
      drawing = true;
      requestAnimationFrame(() => {
        drawing = false;
        drawProgress();
      });
    }
  }
  function drawProgress() {
    const got = received[0] + received[1];
    const known = expected.length === 2 && expected.every((size) => size > 0);
    const total = known ? Math.max(expected[0] + expected[1], got) : null;
    // The download ends as the program's code is all there; what is left is compiling it.
    if (complete[0] && complete[1]) {
      bar.max = got;
      bar.value = got;
      barText.textContent = `Scaricato tutto (${inMegabytes(got)}): ora si prepara.`;
      bar.setAttribute("aria-valuetext", barText.textContent);
      return;
    }
    barText.textContent = total === null ? `Scaricati ${inMegabytes(got)}`
                                         : `Scaricati ${inMegabytes(got)} di ${inMegabytes(total)}`;
    bar.setAttribute("aria-valuetext", barText.textContent);
    if (total !== null) {
      bar.max = total;
      bar.value = got;
    }
  }

  // One of the program's files, its bytes counted as they arrive on a copy of it. The file
  // itself goes to Qt's loader untouched, so that the browser compiles the program while it
  // downloads, away from the page's own work (passed through the page's script, first visits
  // measured slower).
  async function download(file, index) {
    const response = await fetch(file);
    if (!response.ok)
      throw new Error(`${file}: ${response.status} ${response.statusText}`);
    count(response.clone().body.getReader(), index).catch(() => {
      // the file itself fails as well, and Qt's loader says so
    });
    return response;
  }
  async function count(reader, index) {
    for (let piece = await reader.read(); !piece.done; piece = await reader.read()) {
      received[index] += piece.value.byteLength;
      progressed();
    }
    complete[index] = true;
    progressed();
  }

  // Qt's loader fetches the program's two files itself, by name, at once as it is asked to
  // load them: it is given those already on their way.
  function loadWith(loader, responses) {
    const fetchOfThePage = window.fetch;
    window.fetch = (resource, ...rest) =>
      responses.has(resource) ? Promise.resolve(responses.get(resource)) : fetchOfThePage(resource, ...rest);
    try {
      loader.loadEmscriptenModule(program);
    } finally {
      window.fetch = fetchOfThePage;
    }
  }

  async function start() {
    if (typeof WebAssembly !== "object" || !webGlAvailable()) {
      show("non-adatto");
      return;
    }
    keepForOffline();

    window.addEventListener(contract.misure, (event) => {
      room = event.detail;
      render();
    });
    // A page turned wide enough: where the pupil has not seen the program yet, it starts again,
    // so that it takes the size of the page it is used on; otherwise the windows stay as they are.
    window.addEventListener("resize", () => {
      if (state === "schermo" && !uncovered && !tooNarrow())
        location.reload();
      else
        render();
    });
    window.addEventListener(contract.finito, () => show("fine"));
    // The program ends normally only by closing its last window, which it says itself; the loader
    // reports an abort or an exit with a code, and a fault of the program's code surfaces as an
    // uncaught WebAssembly error.
    window.addEventListener("error", (event) => {
      if (event.error instanceof WebAssembly.RuntimeError)
        show("guasto");
    });

    if (typeof QtLoader !== "function")
      throw new Error("qtloader.js did not load");
    const files = [program + ".js", program + ".wasm"];
    const responses = await Promise.all(files.map(download));
    const loader = QtLoader({
      canvasElements: [canvas],
      showLoader: () => show("caricamento"),
      showError: () => show("errore"),
      showExit: () => show("guasto"),
      showCanvas: () => show("schermo"),
    });
    loadWith(loader, new Map(files.map((file, i) => [file, responses[i]])));
  }

  // Every way the start can fail ends on the notice with "Riprova", never on the loading one.
  start().catch((error) => {
    console.error("Eserciziario non è partito:", error);
    show("errore");
  });
})();
