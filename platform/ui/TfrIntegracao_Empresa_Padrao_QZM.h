#pragma once
// The export screen of one company: the company row, "Arquivo:" edArquivo
// (a folder to save in, unless the screen asks for a file), the toolbar
// with spConfirmar, spConfigPadraoRel and spCancelar, the inconsistency
// list inInconsistencias_QZM and the per-user settings ScreenUserConfig.
// The subclass puts its options in pnCadastro_Padrao.
//
// The worker. SetCriaDao runs while the screen is created (FormCreate); the
// subclass creates its file worker there, owned by the screen, into
// FExportacao. Confirming (spConfirmarClick, Page Down):
//   1. a subclass's spConfirmarClick checks its options, copies them into
//      FExportacao and calls the inherited handler;
//   2. the inherited handler runs the process protocol without a question:
//      the company must be valid ("Informe a empresa.") and edArquivo filled
//      ("Informe o arquivo." / "Informe a pasta de destino.");
//      inInconsistencias_QZM is emptied unless FLimparInconsistencia was set
//      false (the subclass keeps its own findings for the run; it is true
//      again afterwards); the company and edArquivo are copied into the
//      worker, which runs (TIntegracao_Padrao_MGR::Executa);
//   3. when the file was written: ExportaToValidador (the hook for a
//      validator), one audit record (action export, the screen, the company
//      and the destination), then ExecuteFimProcesso;
//   4. the findings list is shown when it holds anything, else "Arquivo
//      gerado com sucesso.".
// Without a worker the confirmation fails with "Nenhum gerador de arquivo
// foi criado para esta tela." (a fault of the subclass, not of the user).
//
// spConfigPadraoRel saves the screen's current options as the user's
// default (ScreenUserConfig), which FormShow loads again.

#include "platform/ui/TfrProcesso_Padrao_QZM.h"

#include <QPointer>

class QLabel;

namespace zorv {

class TEdit_Diretorio_Padrao_QZM;
class TIntegracao_Padrao_MGR;
class TScreenUserConfig;

class TfrIntegracao_Empresa_Padrao_QZM : public TfrProcesso_Empresa_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrIntegracao_Empresa_Padrao_QZM(QWidget *parent = nullptr);
    ~TfrIntegracao_Empresa_Padrao_QZM() override;

    void spOKClick() override;
    virtual void spConfirmarClick();
    virtual void spConfigPadraoRelClick();

    // Whether the last confirmation wrote its file.
    bool Exportou() const { return m_exportou; }
    TIntegracao_Padrao_MGR *Exportacao() const { return FExportacao; }

    QFrame *pnArquivo = nullptr;
    QLabel *lbArquivo = nullptr;
    TEdit_Diretorio_Padrao_QZM *edArquivo = nullptr;
    QToolButton *spConfigPadraoRel = nullptr;
    TInconsistencias_QZM *inInconsistencias_QZM = nullptr; // the base's Inconsistencias_QZM
    TScreenUserConfig *ScreenUserConfig = nullptr;

protected:
    virtual void SetCriaDao() {}
    virtual void ExportaToValidador() {}
    virtual void ExecuteFimProcesso() {}

    void CreateDAO() override;
    bool PodeIniciarProcesso() override;
    bool GetPerguntaConfirmaProcesso() override { return false; }
    void InicioProcesso() override;
    void Processo() override;
    void FimProcesso() override;
    void FormShow() override;

    // The worker, owned by the screen (SetCriaDao).
    TIntegracao_Padrao_MGR *FExportacao = nullptr;
    bool FLimparInconsistencia = true;

private:
    bool m_exportou = false;
    bool m_configCarregada = false;
};

} // namespace zorv
