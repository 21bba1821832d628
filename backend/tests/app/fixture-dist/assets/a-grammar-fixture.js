// A chunk that the page fetches later; its name sorts before the document's own script.
export default function grammar() {
  return "语法 fixture";
}
