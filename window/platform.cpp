// SPDX-License-Identifier: MIT
// The desktop through Qt: message boxes, file dialogs, opening documents.
#include "window/platform.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "window/text_bytes.h"

namespace window {

std::string QtFilterText(const std::string& filter) {
  if (filter.find('|') == std::string::npos) return filter;
  std::string out;
  std::size_t pos = 0;
  while (pos < filter.size()) {
    const std::size_t bar1 = filter.find('|', pos);
    if (bar1 == std::string::npos || bar1 == pos) break;  // "||" ends the list
    const std::size_t bar2 = filter.find('|', bar1 + 1);
    const std::size_t end = bar2 == std::string::npos ? filter.size() : bar2;
    std::string patterns = filter.substr(bar1 + 1, end - bar1 - 1);
    for (char& c : patterns) if (c == ';') c = ' ';
    if (!out.empty()) out += ";;";
    out += filter.substr(pos, bar1 - pos) + " (" + patterns + ")";
    if (bar2 == std::string::npos) break;
    pos = bar2 + 1;
  }
  return out;
}

void CQtPlatform::MessageBox(QWidget* owner, const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::NoIcon, FromBytes(caption), FromBytes(text), QMessageBox::Ok, owner);
  box.exec();
}

namespace {

// The dialogs add the default extension to a name typed without one.
std::string WithExtension(const QString& chosen, const std::string& defaultExtension) {
  QString name = chosen;
  if (!defaultExtension.empty() && QFileInfo(name).suffix().isEmpty())
    name += "." + QString::fromStdString(defaultExtension);
  return ToBytes(name);
}

}  // namespace

bool CQtPlatform::OpenFileDialog(QWidget* owner, const std::string& defaultExtension,
                                 const std::string& filter, std::string& path) {
  const QString chosen =
      QFileDialog::getOpenFileName(owner, QString(), QString(), FromBytes(QtFilterText(filter)));
  if (chosen.isEmpty()) return false;
  path = WithExtension(chosen, defaultExtension);
  return true;
}

bool CQtPlatform::SaveFileDialog(QWidget* owner, const std::string& defaultExtension,
                                 const std::string& filter, std::string& path) {
  // No overwrite prompt: the program asks for none.
  const QString chosen =
      QFileDialog::getSaveFileName(owner, QString(), QString(), FromBytes(QtFilterText(filter)),
                                   nullptr, QFileDialog::DontConfirmOverwrite);
  if (chosen.isEmpty()) return false;
  path = WithExtension(chosen, defaultExtension);
  return true;
}

bool CQtPlatform::OpenDocument(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

}  // namespace window
