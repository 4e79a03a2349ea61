#pragma once

#include <QString>

namespace vh {

class Database;

// Passwords are kept only as salted Argon2id hashes (libsodium's encoded
// form, which carries its own salt and cost parameters).
QString hashPassword(const QString& password);
// What Пользователи.Пароль receives for a password: its hash, and on a
// server, on a line of its own, the verifier the server's trigger moves into
// the user's role (the column keeps only the hash).
QString storedPassword(Database& db, const QString& password);
// False for a wrong password and for a stored text that is not a hash.
bool verifyPassword(const QString& storedHash, const QString& password);

} // namespace vh
