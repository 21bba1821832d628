import js from "@eslint/js";
import { defineConfig } from "eslint/config";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";
import tseslint from "typescript-eslint";

export default defineConfig(
  { ignores: ["dist/", "build*/", "node_modules/", "test-results/", "backend/", "testbed/"] },
  {
    files: ["web/**/*.{ts,tsx}", "*.config.ts"],
    extends: [js.configs.recommended, tseslint.configs.recommended, reactHooks.configs.flat.recommended],
    languageOptions: { globals: globals.browser },
    rules: {
      // tsc checks unused names already (noUnusedLocals, noUnusedParameters), with `_` for kept ones.
      "@typescript-eslint/no-unused-vars": "off",
      // The pages start their loads from effects and a load marks itself busy at once: that render is wanted.
      "react-hooks/set-state-in-effect": "off",
    },
  },
  {
    // Only the command layer talks to the host's raw invoke, so every call is typed.
    files: ["web/**/*.{ts,tsx}"],
    ignores: ["web/lib/commands.ts", "web/**/*.test.{ts,tsx}", "web/test/**"],
    rules: {
      "no-restricted-imports": [
        "error",
        { patterns: [{ group: ["**/ipc"], importNames: ["invoke"], message: "Call commands through web/lib/commands.ts." }] },
      ],
    },
  },
  {
    files: ["e2e/**/*.mjs", "e2e-webkit/**/*.mjs", "*.config.js"],
    extends: [js.configs.recommended],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
);
