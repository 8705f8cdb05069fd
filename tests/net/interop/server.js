// A real socket.io server for interop_test.cpp: `node server.js PACKAGE`. It prints its port, and
// ends when its parent does.
const http = require("http").createServer();
const io = require(process.argv[2])(http, { pingInterval: 200, pingTimeout: 2000 });

let sessions = 0;
io.on("connection", (socket) => {
  sessions += 1;
  socket.emit("register", { id: socket.id });
  socket.on("echo", (data) => socket.emit("echo", { ...data, sessions }));
});
http.listen(0, "127.0.0.1", () => console.log(http.address().port));
process.stdin.on("end", () => process.exit(0)).resume();
