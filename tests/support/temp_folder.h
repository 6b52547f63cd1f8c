// A fresh folder in the system's temporary folder for one test, removed with
// everything in it when the test ends. Its path uses forward slashes on
// every platform.
#pragma once
#include <string>

class TempFolder
{
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::string &Path() const
    {
        return path;
    }
    // The path of `name` inside the folder.
    std::string File(const std::string &name) const
    {
        return path + "/" + name;
    }

  private:
    std::string path;
};
