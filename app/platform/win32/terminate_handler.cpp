// What ends the MinGW build when an exception is left unhandled (one thrown past a noexcept, or
// not a std::exception, which main does not catch): the exception's text as the game's one error
// line and exit status -1, as for the runtime errors main catches. libstdc++'s own handler says
// the same in two lines of its own and aborts, and brings its symbol demangler along, some 47 kB
// of the exe; defined here, the linker takes this one and leaves libstdc++'s out.
#include <cstdlib>
#include <exception>
#include <string>

#include "app/platform/platform.h"

namespace __gnu_cxx {

// The name libstdc++ installs as its terminate handler (and std::set_terminate(nullptr) goes back
// to); declared by <exception>.
void __verbose_terminate_handler() {
  static bool terminating = false;  // a second terminate from inside the line's writing
  if (terminating) std::_Exit(-1);
  terminating = true;
  std::string what = "the game ended on an error it does not handle";
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& error) {
      what = error.what();
    } catch (...) {
      what += " (an exception that is not a std::exception)";
    }
  }
  platform::WriteErrorLine(what);
  std::_Exit(-1);
}

}  // namespace __gnu_cxx
