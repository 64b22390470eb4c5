// Starts Eserciziario in the page: says what the page is doing in Italian while the program
// loads, where the browser cannot run it, where the page is too narrow for its windows, once
// its last window has closed, and if it stops because of an error; keeps the site for visits
// without network.
"use strict";

(function () {
  const program = document.currentScript.dataset.programma;
  const canvas = document.getElementById("schermo");
  const notices = ["caricamento", "non-adatto", "errore", "guasto", "stretto", "fine"].map((id) => document.getElementById(id));

  // What the page shows: a notice, or the program's canvas ("schermo"), which gives way to the
  // notice asking for a wider page while the windows do not fit.
  let state = "caricamento";
  let room = null; // what the windows need, as the program says at its start
  let uncovered = false; // whether the pupil has seen the program yet
  function tooNarrow() {
    return room !== null && (window.innerWidth < room.larghezza || window.innerHeight < room.altezza);
  }
  function render() {
    const shown = state === "schermo" && tooNarrow() ? "stretto" : state;
    for (const notice of notices)
      notice.hidden = notice.id !== shown;
    canvas.classList.toggle("nascosto", shown !== "schermo");
    // The program draws its first window once it has said how much room it needs.
    uncovered = uncovered || (shown === "schermo" && room !== null);
  }
  function show(id) {
    state = id;
    render();
  }

  for (const button of document.querySelectorAll("button.ricarica"))
    button.addEventListener("click", () => location.reload());
  // After an error the copy this browser keeps may be the broken one: it is forgotten, and the
  // site fetched afresh.
  for (const button of document.querySelectorAll("button.riprova"))
    button.addEventListener("click", () => copiaDelSito.forget().catch(() => {}).then(() => location.reload()));

  function webGlAvailable() {
    try {
      const probe = document.createElement("canvas");
      return !!(probe.getContext("webgl2") || probe.getContext("webgl"));
    } catch (error) {
      return false;
    }
  }

  if (typeof WebAssembly !== "object" || !webGlAvailable()) {
    show("non-adatto");
    return;
  }

  // Offline use, and "add to home screen", need the service worker; a site opened where there
  // is none (http from another machine) still works online.
  if ("serviceWorker" in navigator)
    navigator.serviceWorker.register("sw.js").catch(() => {});

  window.addEventListener("eserciziario-misure", (event) => {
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
  window.addEventListener("eserciziario-finito", () => show("fine"));
  // The program ends normally only by closing its last window, which it says itself; the loader
  // reports an abort or an exit with a code, and a fault of the program's code surfaces as an
  // uncaught WebAssembly error.
  window.addEventListener("error", (event) => {
    if (event.error instanceof WebAssembly.RuntimeError)
      show("guasto");
  });

  const loader = QtLoader({
    canvasElements: [canvas],
    showLoader: () => show("caricamento"),
    showError: () => show("errore"),
    showExit: () => show("guasto"),
    showCanvas: () => show("schermo"),
  });
  loader.loadEmscriptenModule(program);
})();
