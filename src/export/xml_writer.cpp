/*
 * Builds an XML document in memory through libxml2's text writer, reached by function pointers
 * looked up at run time. The first XmlWriter loads the library, and the table of pointers is
 * shared by later ones for the life of the process. A caller opens an element, adds its attributes
 * before any text or child element, closes it, and takes the string from Finish. Names and text
 * pass through XmlSafeText before libxml2 sees them; XmlNumber is separate and only formats a
 * number as plain text.
 */
#include "export/xml_writer.h"

#include <dlfcn.h>

#include <cstdio>
#include <new>
#include <stdexcept>

#include <libxml/xmlwriter.h>

#include "export/xml_text.h"

namespace tavro {

namespace {

// Points into s, so the result is good only while s lives; the callers below pass a temporary,
// which lasts until the libxml2 call has returned.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// libxml2 (and ICU behind it) is loaded at the first document rather than
// at every start: mapping it was a third of the time a program took to
// start and exit, and most runs never write a document.
struct XmlLibrary {
  decltype(&xmlBufferCreate) BufferCreate = nullptr;
  decltype(&xmlBufferFree) BufferFree = nullptr;
  decltype(&xmlBufferContent) BufferContent = nullptr;
  decltype(&xmlBufferLength) BufferLength = nullptr;
  decltype(&xmlNewTextWriterMemory) NewTextWriterMemory = nullptr;
  decltype(&xmlFreeTextWriter) FreeTextWriter = nullptr;
  decltype(&xmlTextWriterSetIndent) SetIndent = nullptr;
  decltype(&xmlTextWriterSetIndentString) SetIndentString = nullptr;
  decltype(&xmlTextWriterStartDocument) StartDocument = nullptr;
  decltype(&xmlTextWriterEndDocument) EndDocument = nullptr;
  decltype(&xmlTextWriterStartElement) StartElement = nullptr;
  decltype(&xmlTextWriterEndElement) EndElement = nullptr;
  decltype(&xmlTextWriterWriteAttribute) WriteAttribute = nullptr;
  decltype(&xmlTextWriterWriteString) WriteString = nullptr;
  decltype(&xmlTextWriterFlush) Flush = nullptr;
  std::string error;  // empty when every function was found
};

// F is deduced from the table field, so the cast follows libxml2's own declaration. Only the first
// missing name is kept in error.
template <typename F>
void Resolve(void* library, const char* name, F& f, std::string& error) {
  f = reinterpret_cast<F>(dlsym(library, name));
  if (!f && error.empty()) error = std::string("libxml2 has no ") + name;
}

XmlLibrary LoadXmlLibrary() {
  XmlLibrary x;
  // The handle is never closed, because the pointers in the table are valid only while the library
  // stays mapped.
  void* library = dlopen("libxml2.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    x.error = why ? why : "libxml2.so.2 cannot be loaded";
    return x;
  }
  Resolve(library, "xmlBufferCreate", x.BufferCreate, x.error);
  Resolve(library, "xmlBufferFree", x.BufferFree, x.error);
  Resolve(library, "xmlBufferContent", x.BufferContent, x.error);
  Resolve(library, "xmlBufferLength", x.BufferLength, x.error);
  Resolve(library, "xmlNewTextWriterMemory", x.NewTextWriterMemory, x.error);
  Resolve(library, "xmlFreeTextWriter", x.FreeTextWriter, x.error);
  Resolve(library, "xmlTextWriterSetIndent", x.SetIndent, x.error);
  Resolve(library, "xmlTextWriterSetIndentString", x.SetIndentString, x.error);
  Resolve(library, "xmlTextWriterStartDocument", x.StartDocument, x.error);
  Resolve(library, "xmlTextWriterEndDocument", x.EndDocument, x.error);
  Resolve(library, "xmlTextWriterStartElement", x.StartElement, x.error);
  Resolve(library, "xmlTextWriterEndElement", x.EndElement, x.error);
  Resolve(library, "xmlTextWriterWriteAttribute", x.WriteAttribute, x.error);
  Resolve(library, "xmlTextWriterWriteString", x.WriteString, x.error);
  Resolve(library, "xmlTextWriterFlush", x.Flush, x.error);
  return x;
}

// Loaded once, by whichever thread writes the first document.
const XmlLibrary& Xml() {
  // A failed load is kept too: each later XmlWriter throws the same message without trying again.
  static const XmlLibrary library = LoadXmlLibrary();
  return library;
}

}  // namespace

struct XmlWriter::Handles {
  xmlBufferPtr buffer = nullptr;
  xmlTextWriterPtr writer = nullptr;
};

XmlWriter::XmlWriter() {
  const XmlLibrary& xml = Xml();
  if (!xml.error.empty()) throw std::runtime_error("XML documents cannot be written: " + xml.error);
  h_ = new Handles;
  h_->buffer = xml.BufferCreate();
  if (h_->buffer) h_->writer = xml.NewTextWriterMemory(h_->buffer, 0);
  if (!h_->writer) {
    // The destructor does not run for an object whose constructor throws, so what was made so far
    // is released here.
    if (h_->buffer) xml.BufferFree(h_->buffer);
    delete h_;
    throw std::bad_alloc();
  }
  xml.SetIndent(h_->writer, 1);
  xml.SetIndentString(h_->writer, reinterpret_cast<const xmlChar*>(" "));
  xml.StartDocument(h_->writer, "1.0", "UTF-8", nullptr);
}

XmlWriter::~XmlWriter() {
  // The writer goes first, since it flushes what it still holds into the buffer when freed.
  Xml().FreeTextWriter(h_->writer);
  Xml().BufferFree(h_->buffer);
  delete h_;
}

void XmlWriter::Open(std::string_view name) { Xml().StartElement(h_->writer, X(XmlSafeText(name))); }

void XmlWriter::Attribute(std::string_view name, std::string_view value) {
  Xml().WriteAttribute(h_->writer, X(XmlSafeText(name)), X(XmlSafeText(value)));
}

void XmlWriter::Text(std::string_view text) { Xml().WriteString(h_->writer, X(XmlSafeText(text))); }

void XmlWriter::Close() { Xml().EndElement(h_->writer); }

void XmlWriter::Element(std::string_view name, std::string_view text) {
  Open(name);
  Text(text);
  Close();
}

std::string XmlWriter::Finish() {
  const XmlLibrary& xml = Xml();
  xml.EndDocument(h_->writer);
  // Output held by the writer reaches the buffer only at the flush, so content and length are read
  // after it.
  xml.Flush(h_->writer);
  return std::string(reinterpret_cast<const char*>(xml.BufferContent(h_->buffer)),
                     static_cast<size_t>(xml.BufferLength(h_->buffer)));
}

std::string XmlNumber(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string s = buf;
  // Only a text with a point loses zeros: 100 with no decimals stays "100", while "12.50" becomes
  // "12.5" and "3.00" becomes "3".
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // -0.001 with two decimals prints as "-0.00", is cut to "-0" and ends here as "0".
  if (s == "-0") s = "0";
  return s;
}

}  // namespace tavro
