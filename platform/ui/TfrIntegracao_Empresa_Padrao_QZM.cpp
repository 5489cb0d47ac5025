/*
 * Extends the inherited company process into a file export, with each process step calling the
 * base version first. PodeIniciarProcesso checks the destination, InicioProcesso resets the run's
 * state, Processo passes the screen's values to the subclass's worker, and FimProcesso reports.
 * m_exportou carries the outcome from Processo to FimProcesso, and the findings list is shared
 * with the worker.
 */
#include "platform/ui/TfrIntegracao_Empresa_Padrao_QZM.h"

#include "platform/services/TIntegracao_Padrao_MGR.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TScreenUserConfig.h"
#include "platform/ui/Toolbar.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

TfrIntegracao_Empresa_Padrao_QZM::TfrIntegracao_Empresa_Padrao_QZM(QWidget *parent) : TfrProcesso_Empresa_Padrao_QZM(parent)
{
    pnArquivo = new QFrame(this);
    pnArquivo->setObjectName(QStringLiteral("pnArquivo"));
    auto *linha = new QHBoxLayout(pnArquivo);
    linha->setContentsMargins(12, 4, 12, 4);
    lbArquivo = new QLabel(QStringLiteral("Arquivo:"), pnArquivo);
    lbArquivo->setObjectName(QStringLiteral("lbArquivo"));
    edArquivo = new TEdit_Diretorio_Padrao_QZM(pnArquivo);
    edArquivo->setObjectName(QStringLiteral("edArquivo"));
    edArquivo->SetTipo(todSalvarPasta);
    edArquivo->SetAceitaVazio(false);
    lbArquivo->setBuddy(edArquivo);
    linha->addWidget(lbArquivo);
    linha->addWidget(edArquivo, 1);
    // After the company row, before the subclass's panel.
    LayoutTela()->insertWidget(LayoutTela()->indexOf(pnCadastro_Padrao), pnArquivo);

    spConfigPadraoRel = tlbProcesso->AddButton(QStringLiteral("spConfigPadraoRel"), QStringLiteral("Padrão"),
                                               QStringLiteral("Salvar as opções da tela como padrão do usuário"),
                                               QStyle::SP_DialogSaveButton);
    tlbProcesso->MoveBefore(spConfigPadraoRel, SeparadorCancelar());
    connect(spConfigPadraoRel, &QToolButton::clicked, this, [this] { spConfigPadraoRelClick(); });

    // The export screens know their confirm button as spConfirmar.
    spConfirmar->setObjectName(QStringLiteral("spConfirmar"));
    // A second name for the same object, so clearing or filling one is seen through the other.
    inInconsistencias_QZM = Inconsistencias_QZM;
    ScreenUserConfig = new TScreenUserConfig(this);
    ScreenUserConfig->setObjectName(QStringLiteral("ScreenUserConfig"));
}

TfrIntegracao_Empresa_Padrao_QZM::~TfrIntegracao_Empresa_Padrao_QZM() = default;

void TfrIntegracao_Empresa_Padrao_QZM::CreateDAO()
{
    TfrProcesso_Empresa_Padrao_QZM::CreateDAO();
    ScreenUserConfig->SetTela(NomeClasse());
    // Run from here and not from the constructor, so that the subclass's override is reached and
    // the screen's fields already exist.
    SetCriaDao();
}

void TfrIntegracao_Empresa_Padrao_QZM::FormShow()
{
    if (!m_configCarregada) {
        // Set before loading, so a failed load is not tried again, and showing the screen a second
        // time does not overwrite what the user has changed.
        m_configCarregada = true;
        try {
            ScreenUserConfig->loadComponentsValue();
        } catch (const std::exception &) {
            // The user's saved options are a convenience: a screen opens without them.
        }
    }
    TfrProcesso_Empresa_Padrao_QZM::FormShow();
}

void TfrIntegracao_Empresa_Padrao_QZM::spOKClick() { spConfirmarClick(); }

// The qualified call matters: spOKClick() alone would dispatch to the override above, which calls
// back here without end. Both entry points thus pass through a subclass's spConfirmarClick once.
void TfrIntegracao_Empresa_Padrao_QZM::spConfirmarClick() { TfrProcesso_Empresa_Padrao_QZM::spOKClick(); }

void TfrIntegracao_Empresa_Padrao_QZM::spConfigPadraoRelClick()
{
    if (ScreenUserConfig->saveComponentsValue())
        DlgInfOk(QStringLiteral("Configuração padrão salva."));
}

bool TfrIntegracao_Empresa_Padrao_QZM::PodeIniciarProcesso()
{
    if (!TfrProcesso_Empresa_Padrao_QZM::PodeIniciarProcesso())
        return false;
    if (edArquivo->Diretorio().isEmpty()) {
        const bool pasta = edArquivo->Tipo() == todSalvarPasta || edArquivo->Tipo() == todAbrirPasta;
        DlgWarOk(pasta ? QStringLiteral("Informe a pasta de destino.") : QStringLiteral("Informe o arquivo."));
        edArquivo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void TfrIntegracao_Empresa_Padrao_QZM::InicioProcesso()
{
    TfrProcesso_Empresa_Padrao_QZM::InicioProcesso();
    // Reset here so that a run ended by an exception does not leave the previous run's success
    // behind.
    m_exportou = false;
    if (FLimparInconsistencia)
        inInconsistencias_QZM->Clear();
    // The setting lasts one run: false keeps the findings gathered beforehand this time, and the
    // next run empties the list again unless it is set false once more.
    FLimparInconsistencia = true;
}

void TfrIntegracao_Empresa_Padrao_QZM::Processo()
{
    TfrProcesso_Empresa_Padrao_QZM::Processo();
    if (!FExportacao)
        throw EZorvanta(QStringLiteral("Nenhum gerador de arquivo foi criado para esta tela."));
    // Copied on every run, so edits made since the last one count; values a subclass gave these
    // four settings earlier are overwritten.
    FExportacao->SetCodEmp(edCODEMP->ValorInteger());
    FExportacao->SetArquivo(edArquivo->Diretorio());
    FExportacao->SetDestinoPasta(edArquivo->Tipo() == todSalvarPasta || edArquivo->Tipo() == todAbrirPasta);
    FExportacao->SetInconsistencias(inInconsistencias_QZM);
    m_exportou = FExportacao->Executa();
}

void TfrIntegracao_Empresa_Padrao_QZM::FimProcesso()
{
    TfrProcesso_Empresa_Padrao_QZM::FimProcesso();
    if (m_exportou) {
        ExportaToValidador();
        FLogEvent.setNomeTela(NomeClasse());
        FLogEvent.SetEmpresaAtual(edCODEMP->ValorInteger());
        FLogEvent.AddAcao(QStringLiteral("Arquivo: ") + QDir::toNativeSeparators(edArquivo->Diretorio()));
        FLogEvent.LogProcesso(QString(), 5);
        ExecuteFimProcesso();
    }
    // Findings take precedence over the success message even when the file was written; a run with
    // neither shows nothing here.
    if (inInconsistencias_QZM->Count() > 0)
        inInconsistencias_QZM->Execute();
    else if (m_exportou)
        DlgInfOk(QStringLiteral("Arquivo gerado com sucesso."));
}

} // namespace zorv
