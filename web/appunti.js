// Runs before Qt's loader. Qt's clipboard asks the browser, at start, for the permissions
// "clipboard-read" and "clipboard-write" and never looks at the answer; Safari's engine does
// not know those names and rejects the question, which the page would then report as an
// unhandled promise rejection on every start. Such a refusal is answered here as "ask at the
// time of use", which is what those browsers do anyway; every other question goes through as
// it was asked.
"use strict";

(function () {
  const permissions = navigator.permissions;
  if (!permissions || typeof permissions.query !== "function")
    return;
  const ask = permissions.query.bind(permissions);
  permissions.query = function (descriptor) {
    const asked = ask(descriptor);
    if (!descriptor || !/^clipboard-/.test(descriptor.name))
      return asked;
    return asked.catch(() => ({ name: descriptor.name, state: "prompt", onchange: null }));
  };
})();
