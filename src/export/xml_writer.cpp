#include "export/xml_writer.h"

#include <cstdio>
#include <new>

#include <libxml/xmlwriter.h>

#include "export/xml_text.h"

namespace tavro {

namespace {

const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

}  // namespace

struct XmlWriter::Handles {
  xmlBufferPtr buffer = nullptr;
  xmlTextWriterPtr writer = nullptr;
};

XmlWriter::XmlWriter() : h_(new Handles) {
  h_->buffer = xmlBufferCreate();
  if (h_->buffer) h_->writer = xmlNewTextWriterMemory(h_->buffer, 0);
  if (!h_->writer) {
    if (h_->buffer) xmlBufferFree(h_->buffer);
    delete h_;
    throw std::bad_alloc();
  }
  xmlTextWriterSetIndent(h_->writer, 1);
  xmlTextWriterSetIndentString(h_->writer, reinterpret_cast<const xmlChar*>(" "));
  xmlTextWriterStartDocument(h_->writer, "1.0", "UTF-8", nullptr);
}

XmlWriter::~XmlWriter() {
  xmlFreeTextWriter(h_->writer);
  xmlBufferFree(h_->buffer);
  delete h_;
}

void XmlWriter::Open(std::string_view name) { xmlTextWriterStartElement(h_->writer, X(XmlSafeText(name))); }

void XmlWriter::Attribute(std::string_view name, std::string_view value) {
  xmlTextWriterWriteAttribute(h_->writer, X(XmlSafeText(name)), X(XmlSafeText(value)));
}

void XmlWriter::Text(std::string_view text) { xmlTextWriterWriteString(h_->writer, X(XmlSafeText(text))); }

void XmlWriter::Close() { xmlTextWriterEndElement(h_->writer); }

void XmlWriter::Element(std::string_view name, std::string_view text) {
  Open(name);
  Text(text);
  Close();
}

std::string XmlWriter::Finish() {
  xmlTextWriterEndDocument(h_->writer);
  xmlTextWriterFlush(h_->writer);
  return std::string(reinterpret_cast<const char*>(xmlBufferContent(h_->buffer)),
                     static_cast<size_t>(xmlBufferLength(h_->buffer)));
}

std::string XmlNumber(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

}  // namespace tavro
