// The one error of the packer: a message for the person running it, naming
// the file (and the field) at fault.
#pragma once

#include <stdexcept>
#include <string>

namespace ludora::pack {

class PackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace ludora::pack
