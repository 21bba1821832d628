document.getElementById("root").textContent = "页面 fixture";
import("./a-grammar-fixture.js").then((chunk) => chunk.default());
