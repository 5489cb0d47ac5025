#pragma once
// An edit for a registry number whose kind the person chooses while typing:
// F5 moves the mask on to the next kind the edit accepts, in the order CNPJ,
// CPF, CEI, CAEPF, process number, CCP number (and round again). The digits
// already typed stay, laid over the new mask (cut to its length).
//
// The text as the database keeps it is TextoComMascara(): the mask with its
// blanks, so an empty CPF reads "   .   .   -". Digitos() has the digits
// alone. GetInconsistencia() tells a number that is filled but fails its
// kind's check digits.

#include "platform/rtl/TCNPJ_CPF_CEI_CAEPF_QZM.h"
#include "platform/ui/ControlExit.h"

#include <QLineEdit>
#include <QList>

namespace zorv {

class TEdit_CNPJ_CPF_QZM : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit_CNPJ_CPF_QZM(QWidget *parent = nullptr);

    // The hint of the edits that change their mask with F5.
    static QString HintPadrao();

    // The kinds F5 walks (in the fixed order, whatever order is given); at
    // least one. The current kind moves to the first accepted when it is
    // no longer among them.
    void SetTiposAceitos(const QList<TTipoDocumento_QZM> &tipos);
    const QList<TTipoDocumento_QZM> &TiposAceitos() const { return m_aceitos; }

    TTipoDocumento_QZM Tipo() const { return m_tipo; }
    // Changes the mask; the digits typed stay.
    void SetTipo(TTipoDocumento_QZM tipo);
    // What F5 does: the next accepted kind.
    void ProximaMascara();

    QString Digitos() const;
    QString TextoComMascara() const;
    // Sets the number: the kind found by its digits when it is accepted,
    // else the current kind.
    void SetDocumento(const QString &texto);
    bool Vazio() const { return Digitos().isEmpty() && (m_tipo != tdNumeroCCP || text().trimmed().isEmpty()); }
    // Filled and not a valid number of its kind.
    bool GetInconsistencia() const;

    ControlExit *Exit() const { return m_exit; }

signals:
    void OnChange();
    void OnTipoAlterado(zorv::TTipoDocumento_QZM tipo);
    void OnEnter(zorv::TExitKind how);
    void OnExit(zorv::TExitKind how);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void aplicaMascara(const QString &conteudo);

    ControlExit *m_exit = nullptr;
    QList<TTipoDocumento_QZM> m_aceitos;
    TTipoDocumento_QZM m_tipo = tdCPF;
};

} // namespace zorv
