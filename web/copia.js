// The caches of one copy of the site: the folder it is published in, its scope. A host may
// hold several copies (one per class, an old version beside a new one), and each keeps to its
// own. Used by the service worker (sw.js) and by the page (avvio.js).
"use strict";

const copiaDelSito = {
  // The folder of this copy, from the page or from its service worker.
  scope() {
    return self.registration ? self.registration.scope : new URL("./", location.href).href;
  },

  // The cache of one version of this copy.
  cacheName(version) {
    return `eserciziario ${this.scope()} ${version}`;
  },

  // True when the cache named `name` is one of this copy's. Caches named before copies kept
  // to their own ("eserciziario-VERSION-KEY") belong to the copy whose page they hold.
  async isOurs(name) {
    if (name.startsWith(`eserciziario ${this.scope()} `))
      return true;
    return name.startsWith("eserciziario-") && (await (await caches.open(name)).match(this.scope())) !== undefined;
  },

  // Removes this copy's caches but `kept`.
  async removeCaches(kept) {
    for (const name of await caches.keys())
      if (name !== kept && (await this.isOurs(name)))
        await caches.delete(name);
  },

  // Forgets this copy: its service worker and its caches, so that the next visit fetches it
  // afresh from the host.
  async forget() {
    if ("serviceWorker" in navigator)
      for (const registration of await navigator.serviceWorker.getRegistrations())
        if (registration.scope === this.scope())
          await registration.unregister();
    if ("caches" in self)
      await this.removeCaches(undefined);
  },
};
