// Loopback ports, shared by the Chromium and the WebKitGTK harnesses.
import { connect } from "node:net";

// The agent's gateway port: fixed, so a test file that starts the gateway runs alone.
export const GATEWAY_PORT = 8642;

// Whether something accepts connections on the loopback port.
export function portAnswers(port) {
  return new Promise((answered) => {
    const socket = connect(port, "127.0.0.1");
    socket.once("connect", () => (socket.destroy(), answered(true)));
    socket.once("error", () => answered(false));
  });
}
