// Starts Eserciziario in the page: says what the page is doing in Italian while the program
// loads, where the browser cannot run it, and once its last window has closed; keeps the site
// for visits without network.
"use strict";

(function () {
  const program = document.currentScript.dataset.programma;
  const canvas = document.getElementById("schermo");
  const notices = ["caricamento", "non-adatto", "errore", "fine"].map((id) => document.getElementById(id));

  // Shows the notice named `id`, or the program's canvas when `id` is "schermo".
  function show(id) {
    for (const notice of notices)
      notice.hidden = notice.id !== id;
    canvas.classList.toggle("nascosto", id !== "schermo");
  }

  for (const button of document.querySelectorAll("button.ricarica"))
    button.addEventListener("click", () => location.reload());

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

  window.addEventListener("eserciziario-finito", () => show("fine"));

  const loader = QtLoader({
    canvasElements: [canvas],
    showLoader: () => show("caricamento"),
    showError: () => show("errore"),
    showExit: () => show("fine"),
    showCanvas: () => show("schermo"),
  });
  loader.loadEmscriptenModule(program);
})();
