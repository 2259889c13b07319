// A static file server for the web build on this machine only (127.0.0.1): `node serve.mjs DIR [PORT]`.
// Every answer says "no-cache", so the browser asks again and a new service worker is noticed.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { pathToFileURL } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".png": "image/png",
};

// Starts serving `folder`; resolves to the server once it listens (port 0 picks a free one).
export function serve(folder, port = 0) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    let file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      if ((await stat(file)).isDirectory()) file = join(file, "index.html");
      const body = await readFile(file);
      response.writeHead(200, {
        "Content-Type": TYPES[extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
      });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolveServer) => server.listen(port, "127.0.0.1", () => resolveServer(server)));
}

// An analytics collector on 127.0.0.1 for the page (another origin, so it answers the browser's CORS
// checks). `answer(index)` gives the status of the index-th batch posted (200 by default); every post
// is kept in `posts` as {status, body}. Resolves to {server, url, posts} once it listens.
export function collect(answer = () => 200) {
  const posts = [];
  const server = createServer((request, response) => {
    const cors = { "Access-Control-Allow-Origin": "*", "Access-Control-Allow-Methods": "POST",
      "Access-Control-Allow-Headers": "Content-Type" };
    if (request.method === "OPTIONS") {
      response.writeHead(204, cors).end();
      return;
    }
    const chunks = [];
    request.on("data", (chunk) => chunks.push(chunk));
    request.on("end", () => {
      const status = request.method === "POST" ? answer(posts.length) : 405;
      if (request.method === "POST") posts.push({ status, body: Buffer.concat(chunks).toString("utf8") });
      response.writeHead(status, { ...cors, "Content-Type": "text/plain" }).end(status === 200 ? "ok" : "busy");
    });
  });
  return new Promise((resolveServer) => server.listen(0, "127.0.0.1", () =>
    resolveServer({ server, url: `http://127.0.0.1:${server.address().port}/events`, posts })));
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder = "build-web/site", port = "8080"] = process.argv.slice(2);
  const server = await serve(folder, Number(port));
  console.log(`serving ${folder} on http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
