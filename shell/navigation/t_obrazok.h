#pragma once
// A picture the server asks to show: a borderless window exactly the size of the picture.
// Animated pictures play.

#include "shell/basic_child.h"

class QLabel;
class QMovie;

namespace zorvan {

class TObrazok : public TBasicChild
{
    Q_OBJECT
public:
    // Picture names are looked up inside the program's data directory, where the server's files are kept.
    explicit TObrazok(ClientContext& context, QWidget* parent = nullptr);

    // Loads the picture and sizes the window to it; when the file cannot be shown the window
    // closes and false is returned.
    bool ShowPicture(const QString& fileName);

    QLabel* picture() const { return m_image; }
    QMovie* movie() const { return m_movie; }

private:
    bool load(const QString& path);

    QLabel* m_image = nullptr;
    QMovie* m_movie = nullptr;
};

} // namespace zorvan
