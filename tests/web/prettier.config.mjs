// The layout of the page's and the browser tests' JavaScript: `make format-web`
// applies it, `make lint-web` (part of make test) checks it.
export default {
  printWidth: 120,
  singleQuote: true,
  // Commas after the last element only where ES5 allows them: the page goes
  // through emscripten's minifier.
  trailingComma: 'es5',
};
