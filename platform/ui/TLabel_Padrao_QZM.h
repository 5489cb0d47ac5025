#pragma once
// TLabel_Padrao_QZM: the caption of a field that can freeze it. With
// SetPodeCongelar(true) a click on the label freezes its field (the label's
// buddy) or unfreezes it: a frozen field keeps its value and stays disabled,
// so that typing a run of records repeats it (the date of a batch of
// entries, say). When the label is told its TFieldsContainer, freezing also
// tells the container (SetCongelado), which then keeps the value when it
// clears the controls.
//
// A frozen label shows it: the caption in bold underlined blue and a tool
// tip (the caption text itself is kept: messages name the field by it).
// Order on a click: Congelar(!frozen), then the signal AfterClick() and the
// OnAfterClick handler.

#include <QLabel>
#include <QPointer>

#include <functional>

namespace zorv {

class TFieldsContainer;

class TLabel_Padrao_QZM : public QLabel {
    Q_OBJECT
public:
    explicit TLabel_Padrao_QZM(QWidget *parent = nullptr);
    explicit TLabel_Padrao_QZM(const QString &caption, QWidget *parent = nullptr);

    bool PodeCongelar() const { return m_podeCongelar; }
    // Switching it off unfreezes.
    void SetPodeCongelar(bool on);
    bool Congelado() const { return m_congelado; }
    bool GetCongelado() const { return m_congelado; }
    // Freezes / unfreezes the buddy (nothing without PodeCongelar or buddy).
    void Congelar(bool congelar = true);
    void SetFieldsContainer(TFieldsContainer *container);

    std::function<void(TLabel_Padrao_QZM &)> OnAfterClick;

signals:
    void AfterClick();
    void congeladoChanged(bool congelado);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void refresh();

    bool m_podeCongelar = false;
    bool m_congelado = false;
    bool m_wasEnabled = true;
    QPointer<TFieldsContainer> m_container;
};

} // namespace zorv
