#!/usr/bin/python3
"""A file server on 127.0.0.1 for the download script's test.

    serve_files.py ROOT [--cut NAME]

Serves the files of ROOT on a free port and prints the port on its first line.
With --cut NAME, the reply for NAME announces the whole length but stops half
way and closes the connection, as a server that goes down mid-file does.
"""
import argparse
import http.server
import os
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--cut")
    args = parser.parse_args()

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **kw):
            super().__init__(*a, directory=args.root, **kw)

        def log_message(self, *a):
            pass

        def do_GET(self):
            name = os.path.basename(self.path)
            if name != args.cut:
                return super().do_GET()
            with open(os.path.join(args.root, name), "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            self.close_connection = True

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
