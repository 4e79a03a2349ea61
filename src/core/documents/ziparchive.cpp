#include "core/documents/ziparchive.h"

#include "core/common/wordforms.h"

#include <QSet>

#include <zip.h>

#include <algorithm>
#include <memory>

namespace vh {

namespace {

// All parts of a document together; a request template with pictures takes a few megabytes.
constexpr zip_uint64_t kMaxUnpackedBytes = 256 * 1024 * 1024;
// Deflate shrinks data at most about 1032 times.
constexpr zip_uint64_t kMaxDeflateRatio = 1100;

QString bytesText(quint64 bytes) {
  return counted(bytes, "байт", "байта", "байт");
}

QString zipErrorText(zip_error_t* error) {
  return QString::fromLocal8Bit(zip_error_strerror(error));
}

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

struct SourceFreer {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceFreer>;

} // namespace

Result<ZipArchive> ZipArchive::read(const QByteArray& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // libzip reads the buffer in place; bytes outlives the archive.
  zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
  if (!source) {
    const QString text = zipErrorText(&error);
    zip_error_fini(&error);
    return Error{text};
  }
  ArchivePtr archive(zip_open_from_source(source, ZIP_RDONLY, &error));
  if (!archive) {
    zip_source_free(source);
    const QString text = zipErrorText(&error);
    zip_error_fini(&error);
    return Error{text};
  }
  zip_error_fini(&error);

  // The sizes an archive declares are believed only as far as its own bytes
  // can hold them, so that a damaged or hostile file never makes the program
  // set aside more memory than it has.
  const zip_uint64_t mostUnpacked = std::min(kMaxUnpackedBytes, zip_uint64_t(bytes.size()) * kMaxDeflateRatio);
  zip_uint64_t unpacked = 0;
  QSet<QString> names;
  ZipArchive out;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        !(stat.valid & ZIP_STAT_NAME))
      return Error{zipErrorText(zip_get_error(archive.get()))};
    const QString name = QString::fromUtf8(stat.name);
    // Two parts of one name would be read as one and written as the other.
    if (names.contains(name))
      return Error{QStringLiteral("часть %1 записана в архиве дважды").arg(name)};
    names.insert(name);
    if (stat.size > mostUnpacked - unpacked)
      return Error{QStringLiteral("часть %1 объявляет размер %2: столько не помещается в файле размером %3 (и "
                                  "больше допустимых %4 МБ)")
                       .arg(name, bytesText(stat.size), bytesText(quint64(bytes.size())))
                       .arg(kMaxUnpackedBytes / (1024 * 1024))};
    unpacked += stat.size;
    zip_file_t* file = zip_fopen_index(archive.get(), zip_uint64_t(i), 0);
    if (!file)
      return Error{QStringLiteral("часть %1 не читается: %2").arg(name, zipErrorText(zip_get_error(archive.get())))};
    QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, data.data(), stat.size);
    const QString reason = zipErrorText(zip_file_get_error(file));
    zip_fclose(file);
    if (read != zip_int64_t(stat.size))
      return Error{QStringLiteral("часть %1 повреждена: %2")
                       .arg(name, read < 0 ? reason : QStringLiteral("она короче объявленного размера"))};
    out.m_entries.append({name, std::move(data)});
  }
  return out;
}

Result<QByteArray> ZipArchive::write() const {
  zip_error_t error;
  zip_error_init(&error);
  SourcePtr buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) {
    const QString text = zipErrorText(&error);
    zip_error_fini(&error);
    return Error{text};
  }
  ArchivePtr archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
  if (!archive) {
    const QString text = zipErrorText(&error);
    zip_error_fini(&error);
    return Error{text};
  }
  zip_error_fini(&error);
  // The archive now owns buffer and would free it on close; the bytes are read from it afterwards.
  zip_source_keep(buffer.get());

  for (const Entry& entry : m_entries) {
    zip_source_t* data = zip_source_buffer(archive.get(), entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
    if (!data)
      return Error{zipErrorText(zip_get_error(archive.get()))};
    const zip_int64_t index =
        zip_file_add(archive.get(), entry.name.toUtf8().constData(), data, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(data);
      return Error{zipErrorText(zip_get_error(archive.get()))};
    }
    zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
  }
  if (zip_close(archive.get()) != 0)
    return Error{zipErrorText(zip_get_error(archive.get()))};
  (void)archive.release();

  if (zip_source_open(buffer.get()) != 0)
    return Error{zipErrorText(zip_source_error(buffer.get()))};
  zip_source_seek(buffer.get(), 0, SEEK_END);
  const zip_int64_t size = zip_source_tell(buffer.get());
  zip_source_seek(buffer.get(), 0, SEEK_SET);
  QByteArray bytes(qsizetype(size), Qt::Uninitialized);
  const zip_int64_t read = zip_source_read(buffer.get(), bytes.data(), zip_uint64_t(size));
  zip_source_close(buffer.get());
  if (read != size)
    return Error{zipErrorText(zip_source_error(buffer.get()))};
  return bytes;
}

const QByteArray* ZipArchive::find(const QString& name) const {
  for (const Entry& entry : m_entries) {
    if (entry.name == name)
      return &entry.data;
  }
  return nullptr;
}

void ZipArchive::put(const QString& name, QByteArray data) {
  for (Entry& entry : m_entries) {
    if (entry.name == name) {
      entry.data = std::move(data);
      return;
    }
  }
  m_entries.append({name, std::move(data)});
}

} // namespace vh
