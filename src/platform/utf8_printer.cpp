#include "platform/utf8_printer.h"

namespace orifice {

bool Utf8Printer::Write(std::string_view bytes, std::string* error) {
  std::string utf8;
  decoder_.Decode(bytes, &utf8);
  return utf8.empty() || base_->Write(utf8, error);
}

bool Utf8Printer::Close(std::string* error) {
  std::string rest;
  decoder_.Finish(&rest);
  bool written = rest.empty() || base_->Write(rest, error);
  std::string close_error;
  bool closed = base_->Close(&close_error);
  if (written && !closed) *error = close_error;
  return written && closed;
}

std::unique_ptr<PrinterPort> Utf8PrinterEnv::OpenPrinter(std::string* error) {
  std::unique_ptr<PrinterPort> port = base_->OpenPrinter(error);
  if (!port) return nullptr;
  return std::make_unique<Utf8Printer>(std::move(port));
}

}  // namespace orifice
