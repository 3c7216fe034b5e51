#!/usr/bin/python3
"""A real SMTP server on 127.0.0.1 for the tests (aiosmtpd).

Binds a free port, prints "PORT <n>" on a line of its own and serves until killed. Every
message received is written to OUTDIR/message-<n>.json (atomically) with the envelope
sender, the recipients, whether the session ran over TLS, the login name and the data.
Every login the client tries is noted in OUTDIR/logins.txt (the name, and "tls" or
"plain"). With --stall-after-ehlo the server answers EHLO and then never answers MAIL; it
creates OUTDIR/stalled when it got there.

  smtp_server.py OUTDIR [--login USER:PASSWORD] [--tls CERT KEY] [--stall-after-ehlo]
"""
import argparse
import asyncio
import json
import logging
import os
import socket
import ssl
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def main():
    # Refused logins and refused certificates are what some tests are about: no noise.
    warnings.simplefilter("ignore")
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    parser = argparse.ArgumentParser()
    parser.add_argument("outdir")
    parser.add_argument("--login")
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--stall-after-ehlo", action="store_true")
    args = parser.parse_args()

    expected = None
    if args.login:
        user, _, password = args.login.partition(":")
        expected = (user.encode(), password.encode())
    counter = {"n": 0}

    class Handler:
        async def handle_MAIL(self, server, session, envelope, address, mail_options):
            if args.stall_after_ehlo:
                open(os.path.join(args.outdir, "stalled"), "w").close()
                await asyncio.sleep(3600)
            envelope.mail_from = address
            envelope.mail_options.extend(mail_options)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            counter["n"] += 1
            record = {
                "mail_from": envelope.mail_from,
                "rcpt_tos": envelope.rcpt_tos,
                "tls": session.ssl is not None,
                "login": (session.auth_data.decode() if isinstance(session.auth_data, bytes) else None),
                "data": envelope.original_content.decode("latin-1"),
            }
            path = os.path.join(args.outdir, "message-%d.json" % counter["n"])
            with open(path + ".tmp", "w") as out:
                json.dump(record, out)
            os.replace(path + ".tmp", path)
            return "250 Message accepted for delivery"

    def authenticator(server, session, envelope, mechanism, auth_data):
        login = auth_data.login.decode("latin-1") if isinstance(auth_data, LoginPassword) else "?"
        with open(os.path.join(args.outdir, "logins.txt"), "a") as out:
            out.write("%s %s\n" % (login, "tls" if session.ssl is not None else "plain"))
        # A refused login must not be handled here, or the server never answers.
        if expected and isinstance(auth_data, LoginPassword) and (auth_data.login, auth_data.password) == expected:
            return AuthResult(success=True, auth_data=auth_data.login)
        return AuthResult(success=False, handled=False)

    context = None
    if args.tls:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.tls[0], args.tls[1])

    def factory():
        return SMTP(
            Handler(),
            hostname="tablecrate-test",
            tls_context=context,
            authenticator=authenticator if expected else None,
            auth_required=expected is not None,
            auth_require_tls=False,
        )

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.bind(("127.0.0.1", 0))
    sock.listen(8)
    loop.run_until_complete(loop.create_server(factory, sock=sock))
    print("PORT %d" % sock.getsockname()[1], flush=True)
    loop.run_forever()


if __name__ == "__main__":
    sys.exit(main())
