#include "report/notice_lines.h"

#include "deployment.h"

namespace orifice {

std::string NoticeBoxLine(int index) {
  std::string line = "*   ";
  line += index == 1 ? deployment::kNotice1 : deployment::kNotice2;
  line.resize(35, ' ');
  line += '*';
  return line;
}

}  // namespace orifice
