#pragma once
// TfrCadIndicesValores ("Cadastro de índices e valores"): the register of an
// economic index (TINDICES: code, name, acronym) and of its values
// (TINDVAL), one per month ("mm/aaaa") or day ("dd/mm/aaaa"), four decimals.
//
// Typing a code and leaving it loads that index, or starts a new one when
// no index has it. The values are typed in the grid grValores (reference,
// value); "Incluir valor" adds a row, "Excluir valor" removes the current
// one. spOK writes the index and exactly the values of the grid in one
// transaction (TIndicesValoresMGR::Grava); a reference that is not a month
// or a day, a value that is not a number, or a reference given twice is
// refused with a warning and nothing is written. spExcluir removes the
// index and its values after asking.
//
// The framework registers it by class name (FrameworkCadastros.h) so that
// a process that lacks a rate opens it through the launcher.

#include "platform/ui/TfrCadastro_Padrao_QZM.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zorv {

struct Indice;

class TfrCadIndicesValores : public TfrCadastro_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrCadIndicesValores(QWidget *parent = nullptr);
    ~TfrCadIndicesValores() override;

    void spOKClick() override;
    void spExcluirClick() override;
    // Loads the index whose code was typed (or starts a new one).
    void edCODINDExit();
    void btIncluirValorClick();
    void btExcluirValorClick();

    QLabel *lbCODIND = nullptr;
    QLineEdit *edCODIND = nullptr;
    QLabel *lbNOMIND = nullptr;
    QLineEdit *edNOMIND = nullptr;
    QLabel *lbSIGLAIND = nullptr;
    QLineEdit *edSIGLAIND = nullptr;
    QTableWidget *grValores = nullptr;   // columns: "Referência", "Valor"
    QPushButton *btIncluirValor = nullptr;
    QPushButton *btExcluirValor = nullptr;

protected:
    void FormCreate() override;

private:
    void montaPainelIndice();
    void montaPainelValores();
    void mostraIndice(const Indice &indice);
    void limpa(bool manterCodigo);
    // The index as typed; false (the warning shown, the cell focused) when
    // a row cannot be read.
    bool leIndice(Indice &indice);

    int m_codigoCarregado = 0;
};

} // namespace zorv
