# flaky_display.py PATTERN COUNT_FILE: an X display that refuses some connections, as
# a server under load does, and passes the others through to the X server of DISPLAY.
# It takes a free display number and prints it (":N") on standard output once it
# listens.  PATTERN says which connections are refused: "all", "odd" (the 1st, 3rd,
# ...) or a number n (the first n).  COUNT_FILE holds "refused passed" after each
# connection.  Runs until killed.
import os
import socket
import sys
import threading

pattern, count_file = sys.argv[1], sys.argv[2]
real = os.environ["DISPLAY"].split(":")[1].split(".")[0]


def refused(index):
    if pattern == "all":
        return True
    if pattern == "odd":
        return index % 2 == 1
    return index <= int(pattern)


def listen():
    # Xlib tries the abstract socket of a local display first; a free number is one
    # with neither that socket nor a server's lock file.
    for number in range(600, 1000):
        if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
            continue
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            server.bind(f"\0/tmp/.X11-unix/X{number}")
        except OSError:
            server.close()
            continue
        server.listen(16)
        return server, number
    sys.exit("no free display number")


def pipe(source, sink):
    try:
        while data := source.recv(65536):
            sink.sendall(data)
    except OSError:
        pass
    for end in (source, sink):
        try:
            end.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def pass_through(client):
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        server.connect(f"\0/tmp/.X11-unix/X{real}")
    except OSError:
        server.connect(f"/tmp/.X11-unix/X{real}")
    threading.Thread(target=pipe, args=(client, server), daemon=True).start()
    threading.Thread(target=pipe, args=(server, client), daemon=True).start()


listener, display = listen()
print(f":{display}", flush=True)
counts = [0, 0]
index = 0
while True:
    client, _ = listener.accept()
    index += 1
    if refused(index):
        client.close()
        counts[0] += 1
    else:
        pass_through(client)
        counts[1] += 1
    with open(count_file + ".new", "w") as out:
        out.write(f"{counts[0]} {counts[1]}\n")
    os.replace(count_file + ".new", count_file)
