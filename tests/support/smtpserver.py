#!/usr/bin/python3
"""An SMTP server for the tests, on 127.0.0.1 and a free port.

It asks for AUTH LOGIN (PLAIN is not offered), accepts one account, and
keeps every message it accepts in the folder given: N.eml as received, and
N.json with the envelope and the message as Python's own MIME parser reads
it, so that the program's encoding is checked by an independent reader.
Attachments go to N-K.bin byte for byte. Prints "PORT n" once it listens.

  smtpserver.py FOLDER --user U --password P [--starttls CERT KEY]
                [--implicit-tls CERT KEY] [--reject ADDRESS ...] [--silent]
  smtpserver.py --make-certificates FOLDER   (ca.pem, server.pem, server.key for 127.0.0.1)
"""

import argparse
import asyncio
import email
import email.header
import email.message
import email.policy
import email.utils
import json
import os
import re
import socket
import ssl
import subprocess
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def make_certificates(folder):
    def openssl(*args):
        subprocess.run(["openssl", *args], check=True, capture_output=True)

    ca_key, ca = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    key, csr, cert = (os.path.join(folder, name) for name in ("server.key", "server.csr", "server.pem"))
    ext = os.path.join(folder, "server.ext")
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key, "-out", ca,
            "-days", "2", "-subj", "/CN=Verholm test CA")
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr, "-subj", "/CN=127.0.0.1")
    with open(ext, "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n")
    openssl("x509", "-req", "-in", csr, "-CA", ca, "-CAkey", ca_key, "-CAcreateserial", "-out", cert,
            "-days", "2", "-extfile", ext)


def decoded_words(raw):
    return str(email.header.make_header(email.header.decode_header(raw)))


def rfc2231_filename(header):
    """The filename*= parameter alone, read by the library's RFC 2231 decoder."""
    if not header:
        return None
    unfolded = re.sub(r"\r?\n[ \t]", " ", header)
    without_plain = re.sub(r';\s*filename="[^"]*"', "", unfolded)
    probe = email.message.Message()
    probe["Content-Disposition"] = without_plain
    return probe.get_filename()


def mailbox(header):
    """Display name and address, the name decoded by the RFC 2047 reader."""
    if header is None:
        return None, None
    name, address = email.utils.parseaddr(re.sub(r"\r?\n[ \t]", " ", header))
    return decoded_words(name), address


def raw_parameter(header, name):
    """A parameter's quoted value exactly as written, unfolded."""
    match = re.search(r'(?:^|;)\s*' + name + r'="([^"]*)"', re.sub(r"\r?\n[ \t]", " ", header or ""))
    return match.group(1) if match else None


class Keeper:
    def __init__(self, folder, rejected):
        self.folder = folder
        self.rejected = {address.lower() for address in rejected}
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.rejected:
            return "550 5.1.1 <%s>: Recipient address rejected: User unknown" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, str(self.count))
        raw = envelope.original_content
        with open(base + ".eml", "wb") as f:
            f.write(raw)
        message = email.message_from_bytes(raw, policy=email.policy.default)
        legacy = email.message_from_bytes(raw)  # the older reader, which follows RFC 2047 and 2231 closely
        parts = []
        for index, (part, old) in enumerate(zip(message.walk(), legacy.walk())):
            if part.is_multipart():
                continue
            payload = part.get_payload(decode=True)
            payload_file = "%s-%d.bin" % (base, index)
            with open(payload_file, "wb") as f:
                f.write(payload)
            disposition = part.get("Content-Disposition")
            words = raw_parameter(old.get("Content-Disposition"), "filename")
            parts.append({
                "content_type": part.get_content_type(),
                "charset": part.get_content_charset(),
                "transfer_encoding": part.get("Content-Transfer-Encoding"),
                "disposition": part.get_content_disposition(),
                "filename_rfc2231": rfc2231_filename(old.get("Content-Disposition")) if disposition else None,
                "filename_rfc2047": decoded_words(words) if words else None,
                "name_rfc2047": decoded_words(raw_parameter(old.get("Content-Type"), "name") or ""),
                "payload": payload_file,
            })
        from_name, from_address = mailbox(legacy["From"])
        lines = raw.split(b"\r\n")
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "login": session.auth_data.login.decode() if session.auth_data else None,
            "tls": server.transport.get_extra_info("ssl_object") is not None,
            "header_names": [name for name, _ in message.items()],
            "subject": str(message["Subject"]),
            "from_name": from_name,
            "from_address": from_address,
            "sender": str(message["Sender"]),
            "to": [address for _, address in email.utils.getaddresses(legacy.get_all("To", []))],
            "date": str(message["Date"]),
            "message_id": str(message["Message-ID"]),
            "headers": {name: str(value) for name, value in message.items()},
            "longest_line": max(len(line) for line in lines),
            "bare_line_feeds": raw.replace(b"\r\n", b"").count(b"\n"),
            "parts": parts,
        }
        with open(base + ".json.part", "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False)
        os.replace(base + ".json.part", base + ".json")
        return "250 2.0.0 Ok: queued"


def tls_context(cert, key):
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context


async def serve(arguments):
    keeper = Keeper(arguments.folder, arguments.reject or [])

    def authenticate(server, session, envelope, mechanism, data):
        ok = isinstance(data, LoginPassword) and data.login.decode() == arguments.user \
            and data.password.decode() == arguments.password
        # Not handled here: aiosmtpd answers a failure with its 535.
        return AuthResult(success=ok, handled=False, auth_data=data if ok else None)

    options = dict(hostname="localhost", authenticator=authenticate, auth_required=True,
                   auth_exclude_mechanism=["PLAIN"], auth_require_tls=False)
    if arguments.starttls:
        options.update(tls_context=tls_context(*arguments.starttls), require_starttls=True, auth_require_tls=True)
    loop = asyncio.get_running_loop()
    implicit = tls_context(*arguments.implicit_tls) if arguments.implicit_tls else None
    server = await loop.create_server(lambda: SMTP(keeper, **options), "127.0.0.1", 0, ssl=implicit)
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()


def silent():
    # Connections are taken by the system and never answered.
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print("PORT %d" % listener.getsockname()[1], flush=True)
    sys.stdin.read()  # until the test ends the process


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--make-certificates", action="store_true")
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    parser.add_argument("--starttls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--implicit-tls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--reject", action="append")
    parser.add_argument("--silent", action="store_true")
    arguments = parser.parse_args()
    if arguments.make_certificates:
        make_certificates(arguments.folder)
    elif arguments.silent:
        silent()
    else:
        asyncio.run(serve(arguments))


if __name__ == "__main__":
    main()
