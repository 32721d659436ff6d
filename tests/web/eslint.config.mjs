// The lint rules of the page's scripts (host/web/page) and of the browser
// tests (tests/web); `make lint-web`, part of make test, runs them.
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['**/node_modules/'] },
  js.configs.recommended,
  {
    // The page's scripts are appended to emscripten's loader as one classic
    // script: they share its scope and its Module; each names the objects it
    // gives (/* exported */) and takes (/* global */) from the others.
    files: ['host/web/page/*.js'],
    languageOptions: {
      sourceType: 'script',
      ecmaVersion: 2022,
      globals: {
        ...globals.browser,
        Module: 'readonly',
        HEAPU8: 'readonly',
        UTF8ToString: 'readonly',
      },
    },
    rules: {
      // A failure caught is often only a failure to report as skipped.
      'no-unused-vars': ['error', { caughtErrors: 'none' }],
      // Debian's emscripten minifier reads neither of these.
      'no-restricted-syntax': [
        'error',
        { selector: 'ObjectExpression > SpreadElement', message: "emscripten's minifier can't read object spread" },
        { selector: 'ObjectPattern', message: "emscripten's minifier can't read object destructuring" },
      ],
    },
  },
  {
    // Node's test runner; the functions handed to page.evaluate run in the page.
    files: ['tests/web/*.mjs'],
    languageOptions: { sourceType: 'module', ecmaVersion: 2022, globals: { ...globals.node, ...globals.browser } },
  },
];
