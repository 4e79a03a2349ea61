#pragma once

#include "core/common/result.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace vh {

// The parts of a zip archive held in memory, in the archive's order. Office
// documents (.docx) are such archives of XML parts.
class ZipArchive final {
public:
  struct Entry {
    QString name;
    QByteArray data;
  };

  // Reads every part of an archive; an error when the bytes are not one, when
  // a part declares more than the archive can hold (or than a document may
  // take), or when two parts have one name.
  static Result<ZipArchive> read(const QByteArray& bytes);
  // The archive's bytes, every part deflated.
  Result<QByteArray> write() const;

  const QList<Entry>& entries() const { return m_entries; }
  // The part of this name, or nullptr.
  const QByteArray* find(const QString& name) const;
  // Replaces the part of this name, or appends it.
  void put(const QString& name, QByteArray data);

private:
  QList<Entry> m_entries;
};

} // namespace vh
