// Text the program writes out: the console left when graphics end, and the
// one-line complaints on standard error. Plain strings over stdio, not the
// library's streams: one stream links every locale into the page's program.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void Write(std::string_view text) = 0;
  // False once some of the text could not be written.
  virtual bool Flush() { return true; }
};

inline TextSink& operator<<(TextSink& sink, std::string_view text) {
  sink.Write(text);
  return sink;
}

// Keeps what is written, for a page or a test to show.
class StringSink : public TextSink {
 public:
  void Write(std::string_view text) override { text_ += text; }
  const std::string& Text() const { return text_; }
  void Clear() { text_.clear(); }

 private:
  std::string text_;
};

// Writes through a C file, such as stdout.
class FileSink : public TextSink {
 public:
  explicit FileSink(std::FILE* file) : file_(file) {}
  void Write(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), file_); }
  bool Flush() override { return std::fflush(file_) == 0 && !std::ferror(file_); }

 private:
  std::FILE* file_;
};

// The standard output as a sink.
TextSink& StandardOutput();

// Tells the user on standard error, as "plinkart: TEXT" on a line of its own.
void Complain(const std::string& text);
