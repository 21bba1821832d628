document.getElementById("root").textContent = "页面 fixture";
