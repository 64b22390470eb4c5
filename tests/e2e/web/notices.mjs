// The page's own notices as a pupil meets them once they replace the program: which of them is
// shown, where the keyboard is, and what a screen reader hears on it.
import assert from "node:assert/strict";
import { can } from "./browser.mjs";

// What has the page's focus: its text, and, as the accessibility tree gives it to a screen
// reader, its role, name and description.
export async function focused(page) {
  const text = await page.evaluate(() => document.activeElement?.textContent.trim() ?? "");
  // Without DevTools there is no accessibility tree to read: the same facts as the page states
  // them to one (a button's role, its text as its name, what its aria-describedby points at).
  if (!can.devTools)
    return page.evaluate(() => {
      const element = document.activeElement;
      const described = (element?.getAttribute("aria-describedby") || "").split(/\s+/).filter(Boolean);
      return {
        text: element?.textContent.trim() ?? "",
        role: element?.tagName === "BUTTON" ? "button" : element?.getAttribute("role") ?? undefined,
        name: element?.textContent.trim() ?? "",
        description: described.map((id) => document.getElementById(id)?.textContent.trim() ?? "").join(" "),
      };
    });
  const tree = await page.accessibility.snapshot({ interestingOnly: false });
  const find = (node) => (node.focused ? node : (node.children || []).map(find).find(Boolean));
  const node = find(tree) || {};
  return { text, role: node.role, name: node.name, description: node.description || "" };
}

// The notice `id` is shown and has the keyboard: its button `button` has the focus, and a
// screen reader landing there hears `heard` (the notice's sentence).
export async function takesTheKeyboard(page, id, button, heard) {
  await page.waitForSelector(`#${id}`, { visible: true, timeout: 30000 });
  await page.waitForFunction((name) => document.activeElement?.textContent.trim() === name,
                             { timeout: 5000 }, button).catch(() => {});
  const now = await focused(page);
  assert.equal(now.text, button, `the focus is on "${button}"`);
  assert.deepEqual([now.role, now.name], ["button", button], "a screen reader meets the button");
  assert.match(now.description, heard, "and hears the notice on it");
}
