// The site as a static web host serves it, on 127.0.0.1: its own files only, with the types a
// host gives them, compressed where the browser takes it (the site's own .br or .gz beside a
// file, as a host set to serve them does, or gzip made on the fly), and validators (ETag), so
// that a check for a newer file costs no body. Every request is recorded; the host can be taken off the
// network and brought back, and a folder can be published in place of another. It can also act
// as hosts differ: answer some files as missing (a copy still under way), drop ".html" from
// addresses by a permanent redirect, and send headers of its own (`Vary: User-Agent`).
import { createHash } from "node:crypto";
import { readFileSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize } from "node:path";
import { gzipSync } from "node:zlib";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".json": "application/json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".txt": "text/plain; charset=utf-8",
};

export class Site {
  constructor(folder) {
    this.folder = folder;
    this.requests = [];
    this.missing = new Set(); // paths answered 404
    this.withoutHtml = false; // "/aiuto.html" sent to "/aiuto", which is served as that file
    this.headers = {}; // sent with every file
    this.server = createServer((request, response) => this.answer(request, response));
  }

  async start(port = 0) {
    await new Promise((resolve) => this.server.listen(port, "127.0.0.1", resolve));
    this.port = this.server.address().port;
    this.origin = `http://127.0.0.1:${this.port}`;
    return this;
  }

  // Off the network: the port answers nobody, as a host that cannot be reached.
  async stop() {
    this.server.closeAllConnections();
    await new Promise((resolve) => this.server.close(resolve));
  }

  async restart() {
    this.server = createServer((request, response) => this.answer(request, response));
    await this.start(this.port);
  }

  publish(folder) {
    this.folder = folder;
  }

  answer(request, response) {
    const path = decodeURIComponent(new URL(request.url, "http://host").pathname);
    let relative = normalize(path.endsWith("/") ? path + "index.html" : path).replace(/^\/+/, "");
    const record = { path, status: 404, bytes: 0 };
    this.requests.push(record);
    if (this.withoutHtml && path.endsWith(".html")) {
      record.status = 308;
      response.writeHead(308, { "Location": path.slice(0, -".html".length), ...this.headers }).end();
      return;
    }
    if (this.withoutHtml && extname(relative) === "")
      relative += ".html";
    let body;
    try {
      if (this.missing.has(path) || relative.startsWith("..") || !statSync(join(this.folder, relative)).isFile())
        throw new Error("not a file");
      body = readFileSync(join(this.folder, relative));
    } catch {
      response.writeHead(404).end();
      return;
    }
    const tag = `"${createHash("sha256").update(body).digest("hex").slice(0, 16)}"`;
    const headers = { "Content-Type": types[extname(relative)] || "application/octet-stream",
                      "ETag": tag, "Cache-Control": "no-cache", ...this.headers };
    if (request.headers["if-none-match"] === tag) {
      record.status = 304;
      response.writeHead(304, headers).end();
      return;
    }
    const accepted = request.headers["accept-encoding"] || "";
    const beside = (extension) => {
      try {
        return readFileSync(join(this.folder, relative + extension));
      } catch {
        return null;
      }
    };
    const brotli = /\bbr\b/.test(accepted) && beside(".br");
    const gzip = /\bgzip\b/.test(accepted) && (beside(".gz") || gzipSync(body, { level: 9 }));
    if (brotli || gzip) {
      body = brotli || gzip;
      headers["Content-Encoding"] = brotli ? "br" : "gzip";
    }
    record.status = 200;
    record.bytes = body.length;
    response.writeHead(200, headers).end(body);
  }
}
