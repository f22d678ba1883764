// The lint of the shell's page scripts (shell/*/scripts) and of the node
// tests that drive them. A page script is one function expression that the
// shell calls with its values, so its only statement is an expression.
import js from "@eslint/js";
import globals from "globals";

export default [
  js.configs.recommended,
  {
    files: ["shell/*/scripts/*.js"],
    languageOptions: { ecmaVersion: 2022, sourceType: "script", globals: globals.browser },
    rules: { "no-unused-expressions": "off", "no-unused-vars": ["error", { args: "after-used" }] },
  },
  {
    files: ["tests/shell/*/*_behaviour.js"],
    languageOptions: { ecmaVersion: 2022, sourceType: "commonjs", globals: { ...globals.node, ...globals.browser } },
  },
];
